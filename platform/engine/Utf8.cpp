#include "platform/engine/Utf8.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// For each lead byte: the length of its sequence (0: it cannot start one) and the range of the second
// byte, which rules out overlong forms (E0, F0), surrogates (ED) and values past U+10FFFF (F4).
struct Lead {
  uint8_t len, lo, hi;
};

constexpr std::array<Lead, 256> kLeads = [] {
  std::array<Lead, 256> t{};
  for (int b = 0; b < 0x80; ++b) t[b] = {1, 0, 0};
  for (int b = 0xC2; b <= 0xDF; ++b) t[b] = {2, 0x80, 0xBF};
  for (int b = 0xE0; b <= 0xEF; ++b) t[b] = {3, 0x80, 0xBF};
  for (int b = 0xF0; b <= 0xF4; ++b) t[b] = {4, 0x80, 0xBF};
  t[0xE0].lo = 0xA0;
  t[0xED].hi = 0x9F;
  t[0xF0].lo = 0x90;
  t[0xF4].hi = 0x8F;
  return t;
}();

const uint8_t* Bytes(std::string_view s) { return reinterpret_cast<const uint8_t*>(s.data()); }

bool IsContinuation(uint8_t c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed sequence at p (p[0] not ASCII, left >= 1), or 0 with `bad` set to the length
// of the maximal ill-formed subpart there. Inlined: it runs once for every character that is not ASCII.
[[gnu::always_inline]] inline size_t SequenceAt(const uint8_t* p, size_t left, size_t& bad) {
  const Lead l = kLeads[p[0]];
  bad = 1;
  if (l.len == 0 || left < 2 || p[1] < l.lo || p[1] > l.hi) return 0;
  if (l.len == 2) return 2;
  bad = 2;
  if (left < 3 || !IsContinuation(p[2])) return 0;
  if (l.len == 3) return 3;
  bad = 3;
  if (left < 4 || !IsContinuation(p[3])) return 0;
  return 4;
}

constexpr uint64_t kHighBits = 0x8080808080808080ull;

uint64_t Word(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// The first index from i on whose byte is not ASCII, or n. Sixteen bytes at a time, then eight: game
// text is mostly ASCII.
[[gnu::always_inline]] inline size_t SkipAscii(const uint8_t* p, size_t i, size_t n) {
  while (i + 16 <= n && !((Word(p + i) | Word(p + i + 8)) & kHighBits)) i += 16;
  for (; i + 8 <= n; i += 8) {
    if (const uint64_t high = Word(p + i) & kHighBits) {
      const int bit = std::endian::native == std::endian::little ? std::countr_zero(high) : std::countl_zero(high);
      return i + static_cast<size_t>(bit >> 3);
    }
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

// Length of the well-formed prefix of [p, p + n); where that is short of n, `bad` is the length of the
// ill-formed subpart that ends it.
[[gnu::always_inline]] inline size_t Scan(const uint8_t* p, size_t n, size_t& bad) {
  size_t i = 0;
  while ((i = SkipAscii(p, i, n)) < n) {
    const size_t len = SequenceAt(p + i, n - i, bad);
    if (len == 0) return i;
    i += len;
  }
  return n;
}

}  // namespace

size_t Utf8ValidPrefix(std::string_view text) {
  size_t bad = 0;
  return Scan(Bytes(text), text.size(), bad);
}

std::string Utf8Sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  size_t i = 0;
  while (i < text.size()) {
    size_t bad = 0;
    const size_t ok = Scan(Bytes(text) + i, text.size() - i, bad);
    out.append(text.substr(i, ok));
    i += ok;
    if (i < text.size()) {
      out.append(kReplacementUtf8);
      i += bad;
    }
  }
  return out;
}

char32_t Utf8Next(std::string_view text, size_t& pos) {
  const uint8_t* p = Bytes(text) + pos;
  const char32_t b0 = p[0];
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  size_t bad = 0;
  const size_t len = SequenceAt(p, text.size() - pos, bad);
  switch (len) {
    case 2:
      pos += 2;
      return ((b0 & 0x1F) << 6) | (p[1] & 0x3Fu);
    case 3:
      pos += 3;
      return ((b0 & 0x0F) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    case 4:
      pos += 4;
      return ((b0 & 0x07) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
    default:
      pos += bad;
      return kReplacementChar;
  }
}

void Utf8Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

namespace {

char32_t LowerInvariant(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
    return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c == 0x130) return 'i';
  if (c == 0x178) return 0xFF;
  // Latin Extended-A pairs each capital with the small letter after it, on even code points up to
  // U+0137 and from U+014A, on odd ones between.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c % 2 == 0 ? c + 1 : c;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 1 ? c + 1 : c;
  switch (c) {
    case 0x386: return 0x3AC;
    case 0x388: case 0x389: case 0x38A: return c + 37;
    case 0x38C: return 0x3CC;
    case 0x38E: case 0x38F: return c + 63;
    default: return c;
  }
}

}  // namespace

std::string Utf8ToLowerInvariant(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const char32_t cp = Utf8Next(text, i);
    if (cp == kReplacementChar && text.substr(start, i - start) != kReplacementUtf8)
      out.append(text.substr(start, i - start));  // ill-formed: kept as it stands
    else
      Utf8Append(out, LowerInvariant(cp));
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp = Utf8Next(text, i);
    if (cp < 0x10000) {
      out.push_back(static_cast<char16_t>(cp));
    } else {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      Utf8Append(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      Utf8Append(out, kReplacementChar);
    } else {
      Utf8Append(out, u);
    }
  }
  return out;
}

}  // namespace engine
