#include "files/CodecText.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

#include <array>
#include <cstdint>

#include "files/SettingsKeys.h"
#include "files/TextEncoding.h"
#include "platform/engine/Base64.h"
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
  return engine::Base64Encode(buf);
}

std::optional<std::string> CodecText::Decode(std::string_view data) {
  std::optional<std::string> bytes = engine::Base64Decode(data);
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

std::string CodecText::Base64Encode(std::string_view str) { return engine::Base64Encode(str); }

std::string CodecText::Base64Decode(std::string_view encoded) {
  std::optional<std::string> bytes = engine::Base64Decode(encoded);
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
