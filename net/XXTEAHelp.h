// XXTEA payload cipher with one process-wide key. The key is set from scripts; "default" selects the key
// held in the setting keys::kXxteaKey (net/SettingsKeys.h). The send path asks isEncryptCmd, which
// answers no for every command, so payloads go out in the clear.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "net/Packet.h"

namespace Yorvu::Quorlin::SocketBase {

class XXTEAHelp {
 public:
  // Empty key: nothing changes. Otherwise the key (or, for "default", the setting's key) must have at
  // least 16 characters, else ArgumentException("key") and neither the key words nor the key string
  // change. Characters after the 16th are ignored; non-ASCII characters count as '?'.
  static void initKeyBuffer(const std::string& key);
  // The built-in key: the setting keys::kXxteaKey, whose default is made at run time.
  static std::string calcKey();
  static std::string getKeyString();
  static std::array<uint32_t, 8> keyWords();

  // Encrypts the first data_len bytes plus a length word: 4 * (ceil(len/4) + 1) bytes out.
  static std::optional<Bytes> xxteaEncrypt(std::span<const uint8_t> data, uint32_t data_len, uint32_t& ret_len);
  // None (ret_len 0) when the decrypted length word is out of range.
  static std::optional<Bytes> xxteaDecrypt(std::span<const uint8_t> data, uint32_t data_len, uint32_t& ret_len);
  // The same with an explicit key, zero-padded (or cut) to 16 bytes.
  static std::optional<Bytes> xxtea_encrypt(std::span<const uint8_t> data, uint32_t data_len,
                                            std::span<const uint8_t> key, uint32_t key_len, uint32_t& ret_len);
  static std::optional<Bytes> xxtea_decrypt(std::span<const uint8_t> data, uint32_t data_len,
                                            std::span<const uint8_t> key, uint32_t key_len, uint32_t& ret_len);

  static void initEncryptCmd(uint32_t minCmd, uint32_t maxCmd);
  static bool isEncryptCmd(uint32_t cmd);
};

}  // namespace Yorvu::Quorlin::SocketBase
