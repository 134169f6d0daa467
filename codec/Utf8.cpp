#include "codec/Utf8.h"

#include <cstring>

namespace Velmora::Serialization {
namespace {

// Length of the well-formed sequence at p (1 to 4), or 0 with `bad` set to the length of the maximal
// ill-formed subpart to replace (at least 1). Ranges follow the well-formed byte sequence table.
size_t SequenceAt(const uint8_t* p, size_t left, size_t& bad) {
  const uint8_t b0 = p[0];
  if (b0 < 0x80) return 1;
  size_t need;
  uint8_t lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    bad = 1;
    return 0;
  }
  for (size_t i = 1; i < need; ++i) {
    const uint8_t lower = i == 1 ? lo : 0x80, upper = i == 1 ? hi : 0xBF;
    if (i >= left || p[i] < lower || p[i] > upper) {
      bad = i;
      return 0;
    }
  }
  return need;
}

}  // namespace

size_t Utf8ValidPrefix(const uint8_t* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    // Plain ASCII, eight bytes at a time: the common case for game text.
    while (i + 8 <= n) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      if (w & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= n) break;
    size_t bad = 0;
    const size_t len = SequenceAt(p + i, n - i, bad);
    if (len == 0) return i;
    i += len;
  }
  return n;
}

std::string Utf8Sanitize(const uint8_t* p, size_t n) {
  std::string out;
  out.reserve(n + 8);
  size_t i = 0;
  while (i < n) {
    size_t bad = 0;
    const size_t len = SequenceAt(p + i, n - i, bad);
    if (len) {
      out.append(reinterpret_cast<const char*>(p + i), len);
      i += len;
    } else {
      out.append("\xEF\xBF\xBD");
      i += bad;
    }
  }
  return out;
}

}  // namespace Velmora::Serialization
