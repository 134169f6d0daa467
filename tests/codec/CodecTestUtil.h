// Hex helpers for the codec tests: bytes are written as "80 80", upper case, one space apart.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "codec/ByteBuf.h"

namespace codec_test {

using namespace Velmora::Serialization;

inline std::vector<uint8_t> ParseHex(std::string_view hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    i += 2;
  }
  return out;
}

inline std::string ToHex(std::span<const uint8_t> bytes) {
  std::string s;
  char tmp[4];
  for (uint8_t b : bytes) {
    std::snprintf(tmp, sizeof tmp, "%02X", b);
    if (!s.empty()) s += ' ';
    s += tmp;
  }
  return s;
}

// The readable bytes of a buffer.
inline std::string ToHex(const ByteBuf& b) {
  return ToHex(std::span<const uint8_t>(b.Bytes().data() + b.ReaderIndex(), static_cast<size_t>(b.Size())));
}

inline ByteArray ArrayOf(std::string_view hex) { return ByteArray::CopyOf(ParseHex(hex)); }

// A buffer over exactly these bytes (its array has no spare room, so an over-read is a heap overflow).
inline ByteBuf BufOf(std::string_view hex) { return ByteBuf(ArrayOf(hex)); }

}  // namespace codec_test
