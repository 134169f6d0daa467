/*
 * Checks conversion between UTF-8 and UTF-16, replacement of ill-formed input, validity checks and
 * lower-casing. Each test runs a table or a range of inputs through the functions and compares
 * exact bytes or code units. Inputs are mostly written as byte escapes, so that broken sequences
 * can be spelled out, and text with embedded NULs carries an explicit length.
 */
#include "platform/engine/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;
using engine::Utf16ToUtf8;
using engine::Utf8Sanitize;
using engine::Utf8ToUtf16;
using engine::Utf8ValidPrefix;

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

// Every case is checked three ways, so that the sanitiser, the prefix check and the code-point decoder
// (through UTF-16) cannot drift apart on which bytes are ill formed or how many U+FFFD they give.
TEST(Utf8, OneReplacementPerMaximalIllFormedSubpart) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
    // Number of bytes before the first ill-formed sequence. It equals the input size exactly when
    // the whole input is valid, so this one field also gives the expected answer of IsValidUtf8.
    size_t valid_prefix;
  };
  // A cut-off sequence that began correctly counts once: E2 82 gives one U+FFFD. A byte that
  // cannot follow its lead does not join it: 80 is not allowed after E0, so E0 80 AF gives three.
  // In the standard example F1 80 80, E1 80 and C2 give one each before the b.
  const Case cases[] = {
      {"empty", "", "", 0},
      {"valid text unchanged", "a\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x8E\xB2", "a\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x8E\xB2", 10},
      {"largest", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", 4},
      {"NUL is valid", "a\0b"s, "a\0b"s, 3},
      {"lone continuation", "\x80", R, 0},
      {"bad lead bytes", "\xC0\xC1\xF5\xFF", R + R + R + R, 0},
      {"overlong NUL (modified UTF-8)", "\xC0\x80", R + R, 0},
      {"overlong two-byte form", "\xC0\xAF", R + R, 0},
      {"overlong three", "\xE0\x80\xAF", R + R + R, 0},
      {"overlong four", "\xF0\x8F\xBF\xBF", R + R + R + R, 0},
      {"UTF-16 surrogate encoded", "\xED\xA0\x80", R + R + R, 0},
      {"encoded surrogate pair (CESU)", "\xED\xA0\xBD\xED\xB8\x80", R + R + R + R + R + R, 0},
      {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R, 0},
      {"truncated three-byte sequence", "\xE2\x82", R, 0},
      {"truncated sequence before ASCII", "\xE2\x82x", R + "x", 0},
      {"truncated four at end", "a\xF0\x9F\x98", "a" + R, 1},
      {"cut by a lead byte", "\xF0\x9F\xE2\x9C\x93", R + "\xE2\x9C\x93", 0},
      // The example of the Unicode standard (table 3-8).
      {"standard example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       "a" + R + R + R + "b" + R + "c" + R + R + "d", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8Sanitize(c.in), c.out);
    EXPECT_EQ(Utf8ValidPrefix(c.in), c.valid_prefix);
    EXPECT_EQ(engine::IsValidUtf8(c.in), c.valid_prefix == c.in.size());
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(c.in)), c.out);
  }
}

// ASCII is skipped sixteen and then eight bytes at a time: a bad or multi-byte sequence at each place in
// and after such a run must still be found at its exact offset.
TEST(Utf8, SequencesAtEveryOffsetOfTheAsciiRun) {
  // Lengths 0 to 19 put the sequence at the start, inside and just past both a run of eight and a
  // run of sixteen.
  for (size_t k = 0; k < 20; ++k) {
    SCOPED_TRACE(k);
    // Eleven bytes of tail are enough for another eight-byte step after the sequence, so a return
    // to the fast path is covered too.
    const std::string ascii(k, 'a'), tail(11, 'b');
    EXPECT_EQ(Utf8ValidPrefix(ascii + "\xE2\x82" + tail), k);
    EXPECT_EQ(Utf8Sanitize(ascii + "\xE2\x82" + tail), ascii + R + tail);
    // Here the bad byte is the last one, with nothing after it to stop the scan.
    EXPECT_EQ(Utf8Sanitize(ascii + "\xFF"), ascii + R);
    const std::string good = ascii + "\xC3\xA9" + tail + "\xF0\x9F\x98\x80";
    EXPECT_EQ(Utf8ValidPrefix(good), good.size());
    EXPECT_EQ(Utf8Sanitize(good), good);
  }
}

TEST(Utf8, DecodesCodePoints) {
  struct Case {
    const char* name;
    std::string in;
    std::u16string out;
  };
  // A hex escape takes in as many hex digits as follow it, so the literal in the last row is split
  // before the b; otherwise the b would become part of the escape.
  const Case cases[] = {
      {"ascii", "abc", u"abc"},
      {"NULs kept", std::string("\0a\0", 3), std::u16string(u"\0a\0", 3)},
      {"two bytes", "\xC3\xA9", u"\u00E9"},
      {"three bytes", "\xE2\x9C\x93", u"\u2713"},
      {"four bytes to a pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"largest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"lone continuation", "\x80", u"\uFFFD"},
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
  // Decoding starts in the middle of the string, after the a. The euro sign takes three bytes, so
  // the position moves from 1 to 4, the end of the input.
  size_t pos = 1;
  EXPECT_EQ(engine::Utf8Next("a\xE2\x82\xAC", pos), U'\u20AC');
  EXPECT_EQ(pos, 4u);
}

TEST(Utf8, FromUtf16) {
  struct Case {
    const char* name;
    std::u16string in;
    std::string out;
  };
  // A surrogate without its partner becomes one U+FFFD and must not swallow the unit after it: in
  // the last row the first high is replaced while the second still pairs with the low. Lone
  // surrogates are built from numbers because a universal character name cannot denote one.
  const Case cases[] = {
      {"empty", u"", ""},
      {"NUL", std::u16string(1, u'\0'), std::string(1, '\0')},
      {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"basic plane edges", u"\u007F\u0080\u07FF\u0800\uFFFF", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
      {"lone high at end", std::u16string(u"a") + char16_t(0xD83D), "a" + R},
      {"lone low", std::u16string(1, char16_t(0xDE00)) + u"a", R + "a"},
      {"high then high then low", std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
       R + "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16ToUtf8(c.in), c.out);
  }
}

TEST(Utf8, LowerInvariant) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  // Lower-casing is not one fixed offset. U+00D7 lies among the Latin-1 capitals but has no lower
  // case, capitals in Latin Extended-A are even in one stretch and odd in another, and U+0130
  // shrinks from two bytes to a plain i, so the output can be shorter than the input. Ill-formed
  // bytes pass through here, where the sanitiser would replace them.
  const Case cases[] = {
      {"ascii", "UI/Main_Desc", "ui/main_desc"},
      {"digits and signs stay", "A1-_./[]", "a1-_./[]"},
      {"latin-1, not the multiplication sign", "\u00C0\u00C9\u00D7\u00DE\u00DF", "\u00E0\u00E9\u00D7\u00FE\u00DF"},
      {"latin extended-a, both parities", "\u0100\u0139\u014A\u0179\u0178\u0130", "\u0101\u013A\u014B\u017A\u00FF" "i"},
      {"greek", "\u0391\u03A9\u0386\u038F", "\u03B1\u03C9\u03AC\u03CE"},
      {"cyrillic", "\u0416\u0401", "\u0436\u0451"},
      {"other scripts pass", "\u4E2D\U0001F600", "\u4E2D\U0001F600"},
      {"ill-formed bytes kept", "A\xFF\xC3" "B", "a\xFF\xC3" "b"},
      {"a real U+FFFD stays", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::Utf8ToLowerInvariant(c.in), c.out);
  }
}

}  // namespace
