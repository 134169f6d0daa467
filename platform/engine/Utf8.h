// UTF-8 as every part of the engine reads it. Well-formed text passes through untouched; each maximal
// ill-formed subpart (a byte that cannot start a sequence, or the longest start of a sequence that a
// byte then breaks or the end cuts) counts as one U+FFFD, as a standard decoder reads it. Overlong forms,
// encoded surrogates and values past U+10FFFF are ill formed, so every text that leaves here is valid.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementChar = 0xFFFD;
inline constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// Length of the well-formed prefix of text; text.size() when all of it is well formed.
size_t Utf8ValidPrefix(std::string_view text);
inline bool IsValidUtf8(std::string_view text) { return Utf8ValidPrefix(text) == text.size(); }

// The text with every maximal ill-formed subpart replaced by U+FFFD.
std::string Utf8Sanitize(std::string_view text);

// The code point that starts at text[pos] (pos < text.size()), moving pos past it; an ill-formed
// subpart reads as U+FFFD and pos moves past the subpart.
char32_t Utf8Next(std::string_view text, size_t& pos);

// Appends a Unicode scalar value (not a surrogate, at most U+10FFFF) as UTF-8.
void Utf8Append(std::string& out, char32_t cp);

// The text lower-cased as the invariant culture does it, by the simple one-to-one mappings of the Latin
// (ASCII, Latin-1 and Latin Extended-A), Greek and Cyrillic capitals; every other character, and every
// ill-formed byte, passes through unchanged.
std::string Utf8ToLowerInvariant(std::string_view text);

// UTF-8 <-> UTF-16. Ill-formed UTF-8 and unpaired surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view units);

}  // namespace engine
