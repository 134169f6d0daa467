// UTF-8 <-> UTF-16 for Java strings. Java's modified-UTF-8 calls would cut texts at NUL and mangle
// characters outside the basic plane, so every text crosses the bridge as UTF-16 code units.
#pragma once

#include <string>
#include <string_view>

namespace jni {

// Malformed input (bad lead or continuation bytes, overlong forms, encoded surrogates, values past
// U+10FFFF, truncated sequences) becomes U+FFFD, one per maximal ill-formed subpart.
std::u16string Utf8ToUtf16(std::string_view text);

// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace jni
