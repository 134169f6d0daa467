// The keyed MD5 that the game server checks: MD5 of the UTF-8 bytes of input followed by key, as 32
// upper-case hexadecimal digits. Not an HMAC: the server computes exactly this form. Neither the key
// nor the input is ever logged.
#pragma once

#include <string>
#include <string_view>

namespace sdk {

std::string KeyedMd5(std::string_view input, std::string_view key);

// The signing key of the game's build, from the setting keys::kMd5Key (sdk/SettingsKeys.h).
std::string Md5KeySetting();

}  // namespace sdk
