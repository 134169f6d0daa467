#include "bindings/Bindings.h"
#include "host/Utils.h"
#include "platform/script/Binding.h"

namespace bindings {

using host::Utils;

namespace {

// nil in, nil out.
std::optional<std::string> decode(std::optional<std::string_view> data) {
  return data ? Utils::Decode(*data) : std::nullopt;
}
std::optional<std::string> decodeCSV(std::optional<std::string_view> data) {
  return data ? Utils::DecodeCSV(*data) : std::nullopt;
}

using EncryptedData = script::NotNil<script::ByteView, "encryptedData">;

script::Bytes decodeXORBytes(EncryptedData encryptedData) {
  std::string out = Utils::DecodeXORBytes(encryptedData->text());
  return script::Bytes(out.begin(), out.end());
}
std::string decodeXOR(EncryptedData encryptedData) { return Utils::DecodeXOR(encryptedData->text()); }

bool isScriptCode() { return Utils::isScriptCode; }

}  // namespace

void RegisterUtils(script::State& s) {
  script::Class<Utils>(s, "", "Utils")
      .New<&script::Make<Utils>>()
      .Func<&Utils::Encode>("Encode")
      .Func<&decodeCSV>("DecodeCSV")
      .Func<&decode>("Decode")
      .Func<&Utils::Base64Encode>("Base64Encode")
      .Func<&Utils::Base64Decode>("Base64Decode")
      .Func<&decodeXORBytes>("DecodeXORBytes")
      .Func<&decodeXOR>("DecodeXOR")
      .StaticProp<&isScriptCode>("isScriptCode");
}

}  // namespace bindings
