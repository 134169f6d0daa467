// The text codec of stored scripts and configuration: codec text is the Base64 of the DES-CBC ciphertext
// (PKCS#7 padding) of the text's UTF-8 bytes, with the codec key as both DES key and IV. Also plain Base64
// and a repeating XOR with the same key.
//
// The key is the setting keys::kCodecKey (files/SettingsKeys.h); it is read on every call and never
// written to a log or an error text. Content decodes only with the key it was encoded with.
//
// Strings are byte strings: text in and out is UTF-8. Scripts reach these operations as the class Utils
// (host/Utils.h). Every operation is stateless and safe on any thread.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace files {

// A decryption failure (not whole blocks, bad padding: usually the wrong key), bad Base64 given to
// Base64Decode, or a missing or malformed key setting.
class CodecError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CodecText {
 public:
  // Codec text of `data`: Base64 of 8 * (n / 8 + 1) ciphertext bytes, no line breaks.
  static std::string Encode(std::string_view data);

  // Absent when `data` is not valid Base64 (engine::Base64Decode, platform/engine/Base64.h); throws
  // CodecError when it is Base64 but not a valid ciphertext. A leading byte-order mark in the plaintext
  // selects its encoding; invalid sequences become U+FFFD.
  static std::optional<std::string> Decode(std::string_view data);

  static std::string Base64Encode(std::string_view str);
  // Throws CodecError on text that is not valid Base64; the bytes are read as UTF-8 text.
  static std::string Base64Decode(std::string_view encoded);

  // Byte i XOR key byte (i mod 8); its own inverse.
  static std::string DecodeXORBytes(std::string_view encryptedData);
  static std::string DecodeXOR(std::string_view encryptedData);
};

}  // namespace files
