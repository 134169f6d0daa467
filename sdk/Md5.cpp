#include "sdk/Md5.h"

#include <nettle/md5.h>

#include "sdk/SettingsKeys.h"

namespace sdk {

std::string KeyedMd5(std::string_view input, std::string_view key) {
  // Hashing the two parts in turn gives the digest of their concatenation without a joined copy of
  // the key in memory.
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, input.size(), reinterpret_cast<const uint8_t*>(input.data()));
  md5_update(&ctx, key.size(), reinterpret_cast<const uint8_t*>(key.data()));
  uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&ctx, sizeof digest, digest);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out(2 * MD5_DIGEST_SIZE, '0');
  for (size_t i = 0; i < MD5_DIGEST_SIZE; ++i) {
    out[2 * i] = kHex[digest[i] >> 4];
    out[2 * i + 1] = kHex[digest[i] & 0x0F];
  }
  return out;
}

std::string Md5KeySetting() { return engine::Settings::Get(keys::kMd5Key); }

}  // namespace sdk
