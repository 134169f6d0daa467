// Arbitrary bytes as UTF-8 and as UTF-16: conversion never fails, always yields well-formed output, is
// lossless for well-formed input, and the sanitiser, the prefix check and the decoder agree.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/engine/Utf8.h"

namespace {

bool WellFormedUtf16(const std::u16string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] >= 0xD800 && s[i] <= 0xDBFF) {
      if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);

  const std::string clean = engine::Utf8Sanitize(bytes);
  if (!engine::IsValidUtf8(clean)) std::abort();
  const size_t prefix = engine::Utf8ValidPrefix(bytes);
  if (prefix > size || clean.compare(0, prefix, bytes, 0, prefix) != 0) std::abort();
  if ((prefix == size) != (clean == bytes)) std::abort();

  std::u16string units = engine::Utf8ToUtf16(bytes);
  if (!WellFormedUtf16(units)) std::abort();
  std::string back = engine::Utf16ToUtf8(units);
  // The decoder replaces exactly what the sanitiser replaces.
  if (back != clean) std::abort();
  // Well-formed UTF-16 survives the trip back unchanged, so the output is itself well-formed UTF-8.
  if (engine::Utf8ToUtf16(back) != units) std::abort();
  if (units.find(u'\uFFFD') == std::u16string::npos && back != bytes) std::abort();

  std::u16string raw(size / 2, u'\0');
  for (size_t i = 0; i < raw.size(); ++i)
    raw[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  std::string utf8 = engine::Utf16ToUtf8(raw);
  if (!engine::IsValidUtf8(utf8)) std::abort();
  std::u16string again = engine::Utf8ToUtf16(utf8);
  if (!WellFormedUtf16(again)) std::abort();
  if (WellFormedUtf16(raw) && again != raw) std::abort();
  return 0;
}
