#include "files/CodecText.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <array>
#include <cstdint>

#include "files/SettingsKeys.h"
#include "files/TextEncoding.h"
#include "platform/engine/Utf8.h"

namespace files {

namespace {

using Key = std::array<uint8_t, 8>;

// The key's value never goes into a message, only its setting's name.
CodecError KeyError(std::string_view what) {
  return CodecError("the codec key setting \"" + std::string(keys::kCodecKey.name) + "\" " + std::string(what));
}

Key CodecKey() {
  std::optional<std::string> v = engine::Settings::Find(keys::kCodecKey);
  if (!v) throw KeyError("is not set");
  if (v->size() != 8) throw KeyError("must be 8 ASCII characters");
  Key key{};
  for (size_t i = 0; i < 8; ++i) {
    auto c = static_cast<uint8_t>((*v)[i]);
    if (c >= 0x80) throw KeyError("must be 8 ASCII characters");
    key[i] = c;
  }
  return key;
}

struct Des {
  des_ctx ctx{};
  explicit Des(const Key& key) {
    // Parity bits are ignored; only the weak keys are refused, and no ASCII text is one of them.
    if (!des_set_key(&ctx, key.data())) throw KeyError("is a weak DES key");
  }
  static void Encrypt(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
  }
  static void Decrypt(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
  }
};

bool IsBase64Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Standard Base64 with "=" padding; blanks, tabs and line breaks anywhere are skipped. Absent on any
// other character, a length that is not a multiple of 4 or padding that is not at the very end.
std::optional<std::string> FromBase64(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (!IsBase64Space(c)) clean += c;
  if (clean.size() % 4 != 0) return std::nullopt;
  size_t pad = 0;
  while (pad < 2 && pad < clean.size() && clean[clean.size() - 1 - pad] == '=') ++pad;
  for (size_t i = 0; i + pad < clean.size(); ++i)
    if (!IsBase64Char(clean[i])) return std::nullopt;
  // Unused low bits of the last character are not checked, as common decoders do not.
  std::string out(BASE64_DECODE_LENGTH(clean.size()), '\0');
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  size_t out_len = out.size();
  if (!base64_decode_update(&ctx, &out_len, reinterpret_cast<uint8_t*>(out.data()), clean.size(), clean.data()) ||
      !base64_decode_final(&ctx))
    return std::nullopt;
  out.resize(out_len);
  return out;
}

std::string ToBase64(std::string_view bytes) {
  std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(out.data(), bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  return out;
}

}  // namespace

std::string CodecText::Encode(std::string_view data) {
  const Key key = CodecKey();
  Des des(key);
  const size_t pad = 8 - data.size() % 8;  // 1 to 8, a whole block when already aligned
  std::string buf(data);
  buf.append(pad, static_cast<char>(pad));
  Key iv = key;
  auto* p = reinterpret_cast<uint8_t*>(buf.data());
  cbc_encrypt(&des.ctx, &Des::Encrypt, DES_BLOCK_SIZE, iv.data(), buf.size(), p, p);
  return ToBase64(buf);
}

std::optional<std::string> CodecText::Decode(std::string_view data) {
  std::optional<std::string> bytes = FromBase64(data);
  if (!bytes) return std::nullopt;
  if (bytes->empty() || bytes->size() % 8 != 0)
    throw CodecError("codec text is not a whole number of 8-byte cipher blocks");
  const Key key = CodecKey();
  Des des(key);
  Key iv = key;
  auto* p = reinterpret_cast<uint8_t*>(bytes->data());
  cbc_decrypt(&des.ctx, &Des::Decrypt, DES_BLOCK_SIZE, iv.data(), bytes->size(), p, p);
  const auto pad = static_cast<uint8_t>(bytes->back());
  bool ok = pad >= 1 && pad <= 8;
  for (size_t i = 0; ok && i < pad; ++i) ok = static_cast<uint8_t>((*bytes)[bytes->size() - 1 - i]) == pad;
  if (!ok) throw CodecError("codec text has invalid padding (wrong codec key?)");
  bytes->resize(bytes->size() - pad);
  return ReadText(*bytes);
}

std::string CodecText::Base64Encode(std::string_view str) { return ToBase64(str); }

std::string CodecText::Base64Decode(std::string_view encoded) {
  std::optional<std::string> bytes = FromBase64(encoded);
  if (!bytes) throw CodecError("the input is not valid Base64 text");
  return engine::Utf8Sanitize(*bytes);
}

std::string CodecText::DecodeXORBytes(std::string_view encryptedData) {
  const Key key = CodecKey();
  std::string out(encryptedData);
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(static_cast<uint8_t>(out[i]) ^ key[i % 8]);
  return out;
}

std::string CodecText::DecodeXOR(std::string_view encryptedData) {
  return engine::Utf8Sanitize(DecodeXORBytes(encryptedData));
}

}  // namespace files
