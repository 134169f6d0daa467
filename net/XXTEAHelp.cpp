/*
 * Encrypts and decrypts byte payloads with XXTEA, on 32-bit words packed low byte first.
 * Encryption packs the data, appends its length as a last word, mixes all words in place and
 * unpacks them; decryption runs the rounds backwards and uses that length word to cut off the
 * padding. The public calls differ only in the key: one pair copies the process-wide key set by
 * initKeyBuffer, the other builds its key from the caller's bytes. The shared state is reached
 * through state() and its mutex.
 */
#include "net/XXTEAHelp.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "net/Errors.h"
#include "net/SettingsKeys.h"
#include "platform/engine/Utf8.h"

namespace Yorvu::Quorlin::SocketBase {

namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;

struct KeyState {
  std::mutex mu;  // guards every field
  // Only the first four words are ever filled or used by the cipher; the other four stay zero.
  std::array<uint32_t, 8> g_keyBuffer{};
  std::string g_keyString;
  uint32_t g_minCmd = 17;
  uint32_t g_maxCmd = 27;
};

KeyState& state() {
  static KeyState s;
  return s;
}

// The key's characters as one byte each: ASCII as is, anything else '?' (one per UTF-16 unit).
std::vector<uint8_t> AsciiBytes(const std::string& text) {
  std::vector<uint8_t> out;
  for (char16_t unit : engine::Utf8ToUtf16(text)) out.push_back(unit < 0x80 ? static_cast<uint8_t>(unit) : '?');
  return out;
}

std::vector<uint32_t> ToWords(std::span<const uint8_t> data, uint32_t len, bool withLength) {
  // Rounds up to whole words: 5 bytes give 2 words, and the length word makes 3, so 12 bytes are
  // encrypted. The unused bytes of the last data word stay zero.
  size_t n = (len + 3) / 4;
  std::vector<uint32_t> v(n + (withLength ? 1 : 0), 0);
  for (uint32_t i = 0; i < len; ++i) v[i / 4] |= uint32_t(data[i]) << (8 * (i % 4));
  if (withLength) v[n] = len;
  return v;
}

Bytes ToBytes(const std::vector<uint32_t>& v, size_t len) {
  Bytes out(len);
  for (size_t i = 0; i < len; ++i) out[i] = static_cast<uint8_t>(v[i / 4] >> (8 * (i % 4)));
  return out;
}

uint32_t Mx(uint32_t sum, uint32_t y, uint32_t z, uint32_t p, uint32_t e, const uint32_t* k) {
  // The key index stays within 0 to 3, as both p & 3 and e do.
  return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void Encrypt(std::vector<uint32_t>& v, const uint32_t* k) {
  uint32_t n = static_cast<uint32_t>(v.size());
  if (n < 2) return;
  // Short inputs get more rounds: 3 words give 6 + 17 = 23, while 53 or more give 6. The words
  // form a ring, so z starts as the last word, the left neighbour of word 0.
  uint32_t rounds = 6 + 52 / n, sum = 0, z = v[n - 1], y;
  while (rounds-- > 0) {
    sum += kDelta;
    uint32_t e = (sum >> 2) & 3;
    uint32_t p;
    for (p = 0; p < n - 1; ++p) {
      y = v[p + 1];
      z = v[p] += Mx(sum, y, z, p, e, k);
    }
    // The last word's right neighbour is word 0, already changed in this round. The loop leaves p
    // at n - 1, which Mx needs here.
    y = v[0];
    z = v[n - 1] += Mx(sum, y, z, p, e, k);
  }
}

void Decrypt(std::vector<uint32_t>& v, const uint32_t* k) {
  uint32_t n = static_cast<uint32_t>(v.size());
  if (n < 2) return;
  // Starts from the sum Encrypt ended with, modulo 2^32, and steps down, so each round is undone
  // with its own sum.
  uint32_t rounds = 6 + 52 / n, sum = rounds * kDelta, y = v[0], z;
  while (rounds-- > 0) {
    uint32_t e = (sum >> 2) & 3;
    uint32_t p;
    // Goes from the last word to the first, the reverse of Encrypt, so each word is restored with
    // the neighbour values that were used to change it.
    for (p = n - 1; p > 0; --p) {
      z = v[p - 1];
      y = v[p] -= Mx(sum, y, z, p, e, k);
    }
    z = v[n - 1];
    y = v[0] -= Mx(sum, y, z, p, e, k);
    sum -= kDelta;
  }
}

void CheckLength(std::span<const uint8_t> data, uint32_t data_len) {
  // ToWords indexes data up to data_len, so a longer length must be stopped before it reads past
  // the span.
  if (data_len > data.size()) throw ArgumentOutOfRangeException("data_len");
}

std::optional<Bytes> EncryptWith(std::span<const uint8_t> data, uint32_t len, const uint32_t* k, uint32_t& ret) {
  CheckLength(data, len);
  auto v = ToWords(data, len, true);
  Encrypt(v, k);
  ret = static_cast<uint32_t>(v.size() * 4);
  return ToBytes(v, ret);
}

std::optional<Bytes> DecryptWith(std::span<const uint8_t> data, uint32_t len, const uint32_t* k, uint32_t& ret) {
  CheckLength(data, len);
  // Cleared first, so both exits without a result report a length of 0.
  ret = 0;
  auto v = ToWords(data, len, false);
  if (v.empty()) return std::nullopt;
  Decrypt(v, k);
  uint32_t m = static_cast<uint32_t>(v.size() * 4);
  uint32_t l = v.back();
  // Padding is 0 to 3 bytes, so the length must lie in the last data word: with m = 12 only 5 to 8
  // pass. For a single word m - 7 wraps round to a huge value and no length passes.
  if (l < m - 7 || l > m - 4) return std::nullopt;
  ret = l;
  return ToBytes(v, l);
}

// The four key words of the first 16 key bytes, zero-padded.
std::array<uint32_t, 4> KeyWords(std::span<const uint8_t> key) {
  std::array<uint32_t, 4> k{};
  for (size_t i = 0; i < 16 && i < key.size(); ++i) k[i / 4] |= uint32_t(key[i]) << (8 * (i % 4));
  return k;
}

std::array<uint32_t, 4> KeyFromBytes(std::span<const uint8_t> key, uint32_t key_len) {
  // A key_len beyond the span is cut to its size, whereas a data_len that is too long throws.
  return KeyWords(key.first(std::min<size_t>(key_len, key.size())));
}

// The run-time default of the built-in key: 16 printable characters from a fixed arithmetic sequence.
std::string SequenceKey() {
  std::string key(16, ' ');
  uint32_t x = 7;
  for (auto& c : key) {
    // The remainder is 0 to 93, so each character falls in 33 to 126, printable ASCII without the
    // space. The sequence has a fixed start, so each run gives the same key.
    x = (x * 37 + 11) % 94;
    c = static_cast<char>(33 + x);
  }
  return key;
}

}  // namespace

std::string XXTEAHelp::calcKey() { return engine::Settings::Find(keys::kXxteaKey).value_or(SequenceKey()); }

void XXTEAHelp::initKeyBuffer(const std::string& key) {
  if (key.empty()) return;
  std::string chosen = key == "default" ? calcKey() : key;
  std::vector<uint8_t> ascii = AsciiBytes(chosen);
  // Checked before anything changes, so a short key leaves the previous one whole.
  if (ascii.size() < 16) throw ArgumentException("key shorter than 16 characters", "key");
  std::array<uint32_t, 4> words = KeyWords(ascii);
  KeyState& s = state();
  std::lock_guard lock(s.mu);
  // Keeps the whole chosen text, though only its first 16 characters go into the key words.
  s.g_keyString = chosen;
  for (size_t i = 0; i < 4; ++i) s.g_keyBuffer[i] = words[i];
}

std::string XXTEAHelp::getKeyString() {
  KeyState& s = state();
  std::lock_guard lock(s.mu);
  return s.g_keyString;
}

std::array<uint32_t, 8> XXTEAHelp::keyWords() {
  KeyState& s = state();
  std::lock_guard lock(s.mu);
  return s.g_keyBuffer;
}

std::optional<Bytes> XXTEAHelp::xxteaEncrypt(std::span<const uint8_t> data, uint32_t data_len, uint32_t& ret_len) {
  // A copy taken under the lock, so a key change in another thread cannot reach a payload halfway
  // through.
  auto k = keyWords();
  return EncryptWith(data, data_len, k.data(), ret_len);
}

std::optional<Bytes> XXTEAHelp::xxteaDecrypt(std::span<const uint8_t> data, uint32_t data_len, uint32_t& ret_len) {
  auto k = keyWords();
  return DecryptWith(data, data_len, k.data(), ret_len);
}

std::optional<Bytes> XXTEAHelp::xxtea_encrypt(std::span<const uint8_t> data, uint32_t data_len,
                                              std::span<const uint8_t> key, uint32_t key_len, uint32_t& ret_len) {
  // Uses only the caller's key; the process-wide one is neither read nor changed.
  auto k = KeyFromBytes(key, key_len);
  return EncryptWith(data, data_len, k.data(), ret_len);
}

std::optional<Bytes> XXTEAHelp::xxtea_decrypt(std::span<const uint8_t> data, uint32_t data_len,
                                              std::span<const uint8_t> key, uint32_t key_len, uint32_t& ret_len) {
  auto k = KeyFromBytes(key, key_len);
  return DecryptWith(data, data_len, k.data(), ret_len);
}

void XXTEAHelp::initEncryptCmd(uint32_t minCmd, uint32_t maxCmd) {
  KeyState& s = state();
  std::lock_guard lock(s.mu);
  s.g_minCmd = minCmd;
  s.g_maxCmd = maxCmd;
}

bool XXTEAHelp::isEncryptCmd(uint32_t) { return false; }

}  // namespace Yorvu::Quorlin::SocketBase
