// Codec text decoding on arbitrary input: never crashes, only absent or CodecError for bad input, always
// valid UTF-8 out, and encoding any valid text decodes back to it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/CodecText.h"
#include "files/SettingsKeys.h"
#include "platform/engine/Utf8.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "codec fuzz: %s\n", what);
    std::abort();
  }
}

void DecodeAny(const std::string& text) {
  try {
    std::optional<std::string> out = files::CodecText::Decode(text);
    if (out) Check(engine::IsValidUtf8(*out), "decoded text is not valid UTF-8");
  } catch (const files::CodecError&) {
  }
  try {
    std::string out = files::CodecText::Base64Decode(text);
    Check(engine::IsValidUtf8(out), "Base64Decode gave invalid UTF-8");
  } catch (const files::CodecError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool keyed = [] {
    engine::Settings::Set(files::keys::kCodecKey.name, std::string("fuzzkey1"));
    return true;
  }();
  (void)keyed;
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0: {
      // Mostly the Base64 alphabet, so that input gets past the Base64 check into the cipher.
      static constexpr std::string_view kAlphabet =
          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=\n ";
      std::string text;
      for (char c : rest) text += kAlphabet[static_cast<uint8_t>(c) % kAlphabet.size()];
      DecodeAny(text);
      break;
    }
    case 1:
      DecodeAny(std::string(rest));
      break;
    default: {
      const std::string text = engine::Utf8Sanitize(rest);
      const std::string codec = files::CodecText::Encode(text);
      std::optional<std::string> back = files::CodecText::Decode(codec);
      // A leading UTF-8 byte-order mark is read as a mark, not as text.
      const bool bom = text.rfind("\xEF\xBB\xBF", 0) == 0;
      Check(back.has_value() && (bom ? *back == text.substr(3) : *back == text), "round trip");
      Check(files::CodecText::DecodeXORBytes(files::CodecText::DecodeXORBytes(rest)) == rest, "XOR round trip");
      break;
    }
  }
  return 0;
}
