// Arbitrary bytes as UTF-8 and as UTF-16: conversion never fails, always yields well-formed output, and
// is lossless for well-formed input.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/jni/Utf.h"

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

  std::u16string units = jni::Utf8ToUtf16(bytes);
  if (!WellFormedUtf16(units)) std::abort();
  std::string back = jni::Utf16ToUtf8(units);
  // Well-formed UTF-16 survives the trip back unchanged, so the output is itself well-formed UTF-8.
  if (jni::Utf8ToUtf16(back) != units) std::abort();
  if (units.find(u'\uFFFD') == std::u16string::npos && back != bytes) std::abort();

  std::u16string raw(size / 2, u'\0');
  for (size_t i = 0; i < raw.size(); ++i)
    raw[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  std::string utf8 = jni::Utf16ToUtf8(raw);
  std::u16string again = jni::Utf8ToUtf16(utf8);
  if (!WellFormedUtf16(again)) std::abort();
  if (WellFormedUtf16(raw) && again != raw) std::abort();
  return 0;
}
