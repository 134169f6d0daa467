#include "files/TextEncoding.h"

#include <cstdint>

#include "platform/engine/Utf8.h"

namespace files {

namespace {

bool IsSurrogate(uint32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

std::string FromUtf16(std::string_view b, bool big_endian) {
  std::u16string units(b.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) {
    const auto hi = static_cast<uint8_t>(b[2 * i + (big_endian ? 0 : 1)]);
    const auto lo = static_cast<uint8_t>(b[2 * i + (big_endian ? 1 : 0)]);
    units[i] = static_cast<char16_t>((hi << 8) | lo);
  }
  std::string out = engine::Utf16ToUtf8(units);
  if (b.size() % 2) out += engine::kReplacementUtf8;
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
      out += engine::kReplacementUtf8;
    else
      engine::Utf8Append(out, cp);
  }
  if (i < b.size()) out += engine::kReplacementUtf8;
  return out;
}

}  // namespace

std::string ReadText(std::string_view b) {
  auto starts = [&](std::string_view bom) { return b.substr(0, bom.size()) == bom; };
  using namespace std::string_view_literals;
  if (starts("\xFE\xFF"sv)) return FromUtf16(b.substr(2), true);
  if (starts("\xFF\xFE\x00\x00"sv)) return FromUtf32(b.substr(4), false);
  if (starts("\xFF\xFE"sv)) return FromUtf16(b.substr(2), false);
  if (starts("\xEF\xBB\xBF"sv)) return engine::Utf8Sanitize(b.substr(3));
  if (starts("\x00\x00\xFE\xFF"sv)) return FromUtf32(b.substr(4), true);
  return engine::Utf8Sanitize(b);
}

}  // namespace files
