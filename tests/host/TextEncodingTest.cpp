/*
 * Checks that arbitrary bytes come out as valid UTF-8. One table feeds broken UTF-8 to ToValidUtf8
 * and counts the replacement characters; the other gives ReadText input with and without a byte
 * order mark and expects plain text without the mark. Inputs holding a NUL are written as s
 * literals, because a plain literal would be cut there.
 */
#include "host/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

// A sequence that is valid as far as it goes is replaced once, as E2 82. ED cannot be followed by
// A0, so in ED A0 80 the three bytes are replaced one by one.
TEST(TextEncodingTest, InvalidUtf8BecomesOneReplacementPerMaximalSubpart) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"valid text unchanged", "a\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x8E\xB2", "a\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x8E\xB2"},
      {"lone continuation", "\x80", R},
      {"overlong two-byte form", "\xC0\xAF", R + R},
      {"truncated three-byte sequence", "\xE2\x82", R},
      {"truncated sequence before ASCII", "\xE2\x82x", R + "x"},
      {"UTF-16 surrogate encoded", "\xED\xA0\x80", R + R + R},
      {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
      // The example of the Unicode standard (table 3-8).
      {"standard example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       "a" + R + R + R + "b" + R + "c" + R + R + "d"},
      {"NUL is valid", "a\0b"s, "a\0b"s},
  };
  for (const Case& c : cases) EXPECT_EQ(host::ToValidUtf8(c.in), c.out) << c.name;
}

TEST(TextEncodingTest, ReadTextFollowsByteOrderMark) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  // In the pair case, 3D D8 00 DE read low byte first gives D83D DE00, which is U+1F600, or F0 9F
  // 98 80 in UTF-8.
  const std::vector<Case> cases = {
      {"no mark is UTF-8", "abc", "abc"},
      {"UTF-8 mark", "\xEF\xBB\xBF" "abc", "abc"},
      {"UTF-16 LE pair", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
      {"UTF-16 unpaired high surrogate", "\xFF\xFE\x3D\xD8x\0"s, R + "x"},
      {"UTF-16 lone low surrogate", "\xFE\xFF\xDE\x00"s, R},
      {"UTF-16 odd trailing byte", "\xFE\xFF\0a\0"s, "a" + R},
      {"UTF-32 LE beyond range", "\xFF\xFE\0\0\0\0\x11\0"s, R},
      {"UTF-32 BE truncated", "\0\0\xFE\xFF\0\0"s, R},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(host::ReadText(c.in), c.out) << c.name;
}

}  // namespace
