#include "bindings/Bindings.h"
#include "host/Utils.h"
#include "platform/script/Binding.h"

namespace bindings {

using host::Utils;

namespace {

std::shared_ptr<Utils> make() { return std::make_shared<Utils>(); }

// nil in, nil out.
std::optional<std::string> decode(std::optional<std::string_view> data) {
  return data ? Utils::Decode(*data) : std::nullopt;
}
std::optional<std::string> decodeCSV(std::optional<std::string_view> data) {
  return data ? Utils::DecodeCSV(*data) : std::nullopt;
}

std::string_view needBytes(const script::ByteView& v) {
  if (v.null) throw std::invalid_argument("encryptedData is nil");
  return {reinterpret_cast<const char*>(v.data), v.size};
}
script::Bytes decodeXORBytes(script::ByteView encryptedData) {
  std::string out = Utils::DecodeXORBytes(needBytes(encryptedData));
  return script::Bytes(out.begin(), out.end());
}
std::string decodeXOR(script::ByteView encryptedData) { return Utils::DecodeXOR(needBytes(encryptedData)); }

bool isScriptCode() { return Utils::isScriptCode; }

}  // namespace

void RegisterUtils(script::State& s) {
  script::Class<Utils>(s, "", "Utils")
      // Listed twice so that any argument count gets the overload error "invalid arguments to ctor
      // method: Utils.New" rather than the count error of a single signature.
      .New<&make, &make>()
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
