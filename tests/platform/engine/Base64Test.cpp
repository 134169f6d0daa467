// The one Base64 decoder of the codec text and the catalog's payloads. The rows hold every input either
// caller took before they shared it (white space stripped by the codec, skipped in place by the catalog),
// and the malformed ones both refuse.
#include "platform/engine/Base64.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace std::string_literals;

// Rows with the s suffix hold NUL bytes: without it the literal would end at the first NUL, and
// "AA\0A" would be tested as "AA".
TEST(Base64, DecodesStandardTextAndSkipsWhiteSpace) {
  const struct {
    const char* name;
    std::string in;
    // nullopt means the text was refused, unlike the empty string that empty or blank input
    // decodes to. Unused bits must be zero: in "aGVsbG9=" the 9 stands for 61, binary 111101,
    // whose last two bits belong to no byte, while the 8 of "aGVsbG8=" is 60 and leaves them 0.
    std::optional<std::string> out;
  } cases[] = {
      {"empty", "", ""},
      {"one padding", "aGVsbG8=", "hello"},
      {"two padding", "aGVsbA==", "hell"},
      {"no padding needed", "AAEC", "\x00\x01\x02"s},
      {"bytes 0 and 255", "AAEC/w==", "\x00\x01\x02\xFF"s},
      {"plus and slash", "+/+/", "\xFB\xFF\xBF"},
      {"line break inside", "aGVs\nbG8=", "hello"},
      {"blank inside", "aGVs bG8=", "hello"},
      {"trailing blanks", "aGVsbG8=    ", "hello"},
      {"leading and trailing", " aGVsbG8=   ", "hello"},
      {"CR LF and blanks after", "AAEC/w==\r\n  ", "\x00\x01\x02\xFF"s},
      {"tabs everywhere", "\taG\tVs\tbG8=\t", "hello"},
      {"vertical tab", "aGVs\vbG8=", "hello"},
      {"form feed", "aGVs\fbG8=   ", "hello"},
      {"only white space", " \t\r\n", ""},
      {"one blank", " ", ""},
      {"missing padding", "aGVsbG8", std::nullopt},
      {"short group", "aGVsbA=", std::nullopt},
      {"too much padding", "aGVsbG8==", std::nullopt},
      {"three padding characters", "A===", std::nullopt},
      {"three padding after a group", "AAAAA===", std::nullopt},
      {"only padding", "====", std::nullopt},
      {"padding inside", "AA==AAAA", std::nullopt},
      {"data after padding", "AA=A", std::nullopt},
      {"unused bits set before one padding", "aGVsbG9=", std::nullopt},
      {"unused bits set before two padding", "aGVsbB==", std::nullopt},
      {"character outside the alphabet", "a*==", std::nullopt},
      {"URL-safe alphabet", "-_==", std::nullopt},
      {"NUL is no white space", "AA\0A"s, std::nullopt},
      {"non-ASCII byte", "AAE\xC3", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::Base64Decode(c.in), c.out);
  }
}

TEST(Base64, EncodesWithoutLineBreaksAndRoundTrips) {
  EXPECT_EQ(engine::Base64Encode(""), "");
  EXPECT_EQ(engine::Base64Encode("hello"), "aGVsbG8=");
  std::string all;
  // An int counter, because an unsigned char would wrap to 0 before it reached 256.
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  // The lengths are 0, 37, 74 and so on to 222. As 37 leaves 1 when divided by 3, they go through
  // no padding, two and one padding characters in turn.
  for (size_t n = 0; n <= all.size(); n += 37) {
    const std::string encoded = engine::Base64Encode(all.substr(0, n));
    // 222 bytes give 296 characters, well past the 76 at which MIME encoders break lines.
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
    EXPECT_EQ(engine::Base64Decode(encoded), all.substr(0, n)) << n;
  }
}

}  // namespace
