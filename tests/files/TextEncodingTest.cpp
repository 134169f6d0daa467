/*
 * Checks that ReadText chooses the encoding by the leading byte-order mark, drops the mark and
 * returns UTF-8 with U+FFFD in place of ill-formed input.
 */
#include "files/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

TEST(TextEncodingTest, ReadTextFollowsByteOrderMark) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  // The s suffix keeps zero bytes that would end a plain literal. In the pair row, 3D D8 00 DE
  // reads as D83D DE00, which is U+1F600, or F0 9F 98 80 in UTF-8.
  const std::vector<Case> cases = {
      {"no mark is UTF-8", "abc", "abc"},
      {"ill-formed UTF-8 without a mark", "a\xFF\xC3", "a" + R + R},
      {"UTF-8 mark", "\xEF\xBB\xBF" "abc", "abc"},
      {"ill-formed UTF-8 after the mark", "\xEF\xBB\xBF" "a\xE2\x82", "a" + R},
      {"UTF-16 LE pair", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
      {"UTF-16 unpaired high surrogate", "\xFF\xFE\x3D\xD8x\0"s, R + "x"},
      {"UTF-16 lone low surrogate", "\xFE\xFF\xDE\x00"s, R},
      {"UTF-16 odd trailing byte", "\xFE\xFF\0a\0"s, "a" + R},
      {"UTF-32 LE beyond range", "\xFF\xFE\0\0\0\0\x11\0"s, R},
      {"UTF-32 BE truncated", "\0\0\xFE\xFF\0\0"s, R},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(files::ReadText(c.in), c.out) << c.name;
}

}  // namespace
