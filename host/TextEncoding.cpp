/*
 * Turns bytes of text in several Unicode encodings into valid UTF-8. ReadText picks the decoder
 * from the leading byte order mark and strips the mark; unmarked input is taken as UTF-8. The
 * UTF-16 and UTF-32 decoders build code points and write them through AppendUtf8, while
 * ToValidUtf8 copies good bytes and repairs the rest. Malformed input does not fail: it yields
 * U+FFFD.
 */
#include "host/TextEncoding.h"

#include <cstdint>

namespace host {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Expects callers to have ruled out surrogates and values above 0x10FFFF. U+20AC takes the
// three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsSurrogate(uint32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

std::string FromUtf16(std::string_view b, bool big_endian) {
  std::string out;
  out.reserve(b.size());
  auto unit = [&](size_t i) -> uint32_t {
    auto hi = static_cast<uint8_t>(b[big_endian ? i : i + 1]);
    auto lo = static_cast<uint8_t>(b[big_endian ? i + 1 : i]);
    return (uint32_t{hi} << 8) | lo;
  };
  size_t i = 0;
  for (; i + 1 < b.size(); i += 2) {
    uint32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < b.size()) {
      uint32_t v = unit(i + 2);
      if (v >= 0xDC00 && v <= 0xDFFF) {
        // Units D83D DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of 2
        // below, with the loop's own, moves past all four bytes.
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
        i += 2;
        continue;
      }
    }
    // An unpaired surrogate costs one replacement, and the unit after it is then decoded on its
    // own.
    if (IsSurrogate(u))
      out += kReplacement;
    else
      AppendUtf8(out, u);
  }
  // A leftover odd byte cannot form a unit and becomes one replacement.
  if (i < b.size()) out += kReplacement;
  return out;
}

std::string FromUtf32(std::string_view b, bool big_endian) {
  std::string out;
  out.reserve(b.size());
  size_t i = 0;
  for (; i + 3 < b.size(); i += 4) {
    uint32_t cp = 0;
    for (int k = 0; k < 4; ++k) {
      auto byte = static_cast<uint8_t>(b[i + (big_endian ? k : 3 - k)]);
      cp = (cp << 8) | byte;
    }
    if (cp > 0x10FFFF || IsSurrogate(cp))
      out += kReplacement;
    else
      AppendUtf8(out, cp);
  }
  if (i < b.size()) out += kReplacement;
  return out;
}

}  // namespace

std::string ToValidUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t run = 0;  // start of the valid bytes not yet copied
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    auto b = static_cast<uint8_t>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    int need = 0;
    // These bounds apply to the second byte alone and are narrowed for some lead bytes: E0 needs
    // A0 or more, which rejects overlong forms. Lead bytes that match no branch, such as C0 or FF,
    // keep need at 0 and are replaced singly.
    uint8_t lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
    } else if (b == 0xE0) {
      need = 2, lo = 0xA0;
    } else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) {
      need = 2;
    } else if (b == 0xED) {
      need = 2, hi = 0x9F;  // no surrogates
    } else if (b == 0xF0) {
      need = 3, lo = 0x90;
    } else if (b >= 0xF1 && b <= 0xF3) {
      need = 3;
    } else if (b == 0xF4) {
      need = 3, hi = 0x8F;  // nothing above U+10FFFF
    }
    size_t j = i + 1;
    bool ok = need > 0;
    for (int k = 0; ok && k < need; ++k, ++j) {
      if (j >= n) {
        ok = false;
        break;
      }
      auto c = static_cast<uint8_t>(s[j]);
      if (c < lo || c > hi) {
        ok = false;
        break;
      }
      lo = 0x80, hi = 0xBF;
    }
    if (ok) {
      i = j;
      continue;
    }
    // For 41 E2 82 42 the check fails at 42 with i = 1 and j = 3: "A" is copied, E2 82 becomes one
    // replacement, and scanning resumes at "B".
    out.append(s.substr(run, i - run));
    out += kReplacement;
    i = j;  // the maximal subpart that looked valid is replaced as one
    run = i;
  }
  out.append(s.substr(run));
  return out;
}

std::string ReadText(std::string_view b) {
  auto starts = [&](std::string_view bom) { return b.substr(0, bom.size()) == bom; };
  using namespace std::string_view_literals;
  if (starts("\xFE\xFF"sv)) return FromUtf16(b.substr(2), true);
  // Must be tested before the UTF-16 mark below, which is a prefix of this one.
  if (starts("\xFF\xFE\x00\x00"sv)) return FromUtf32(b.substr(4), false);
  if (starts("\xFF\xFE"sv)) return FromUtf16(b.substr(2), false);
  if (starts("\xEF\xBB\xBF"sv)) return ToValidUtf8(b.substr(3));
  if (starts("\x00\x00\xFE\xFF"sv)) return FromUtf32(b.substr(4), true);
  return ToValidUtf8(b);
}

}  // namespace host
