/*
 * Checks both directions of the UTF-8 and UTF-16 conversion against tables of exact results.
 * Ill-formed input is not an error here: the bad part comes out as U+FFFD and the text around it
 * is kept. The tables fix how many replacements each fault gives, so a change in that count fails
 * a test.
 */
#include <gtest/gtest.h>

#include "platform/jni/Utf.h"

namespace {

using jni::Utf16ToUtf8;
using jni::Utf8ToUtf16;

const std::string kFFFD = "\xEF\xBF\xBD";

TEST(Utf, Utf8ToUtf16) {
  struct Case {
    const char* name;
    std::string in;
    std::u16string out;
  };
  // A good start that is cut off gives one U+FFFD, as F0 9F 98 does; otherwise each bad byte gives
  // its own, so E0 80 AF gives three.
  const Case cases[] = {
      {"empty", "", u""},
      {"ascii", "abc", u"abc"},
      {"NULs kept", std::string("\0a\0", 3), std::u16string(u"\0a\0", 3)},
      {"two bytes", "\xC3\xA9", u"\u00E9"},
      {"three bytes", "\xE2\x9C\x93", u"\u2713"},
      {"four bytes to a pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"largest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"lone continuation", "\x80", u"\uFFFD"},
      {"bad lead bytes", "\xC0\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"overlong NUL (modified UTF-8)", "\xC0\x80", u"\uFFFD\uFFFD"},
      {"overlong three", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate (CESU)", "\xED\xA0\xBD\xED\xB8\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"truncated at end", "a\xF0\x9F\x98", u"a\uFFFD"},
      {"truncated before ascii",
       "\xE2\x9C"
       "b",
       u"\uFFFD"
       "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToUtf16(c.in), c.out);
  }
}

TEST(Utf, Utf16ToUtf8) {
  struct Case {
    const char* name;
    std::u16string in;
    std::string out;
  };
  // In the last row the first high surrogate has no partner and becomes U+FFFD, while the second
  // still pairs with the low one after it.
  const Case cases[] = {
      {"empty", u"", ""},
      {"NUL", std::u16string(1, u'\0'), std::string(1, '\0')},
      {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"basic plane edges", u"\u007F\u0080\u07FF\u0800\uFFFF",
       "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
      {"lone high at end", std::u16string(u"a") + char16_t(0xD83D), "a" + kFFFD},
      {"lone low", std::u16string(1, char16_t(0xDE00)) + u"a", kFFFD + "a"},
      {"high then high then low", std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
       kFFFD + "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16ToUtf8(c.in), c.out);
  }
}

}  // namespace
