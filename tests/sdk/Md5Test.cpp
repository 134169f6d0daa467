// The keyed MD5 the game server checks: known answers, the input-then-key order, and the hex form.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Settings.h"
#include "sdk/Md5.h"

namespace {

TEST(KeyedMd5, KnownAnswers) {
  struct Case {
    const char* name;
    std::string input, key;
    const char* digest;
  };
  const Case cases[] = {
      // RFC 1321's test suite; the empty digest has bytes under 16 (00, 04, 09) in the middle.
      {"no bytes at all", "", "", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "a", "", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "abc", "", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "message digest", "", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"alphabet", "abcdefghijklmnopqrstuvwxyz", "", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"digits over a block", "1234567890123456789012345678901234567890", "1234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
      // The key follows the input, whatever the split.
      {"key only", "", "abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"split input and key", "message ", "digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      // Bytes as given: a NUL is hashed, UTF-8 text is hashed as its bytes.
      {"NUL byte", std::string("a\0b", 3), "", "70350F6027BCE3713F6B76473084309B"},
      {"UTF-8 text", "\xE4\xBD\xA0\xE5\xA5\xBD", "", "7ECA689F0D3389D9DEA66AE112E5CFD7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string d = sdk::KeyedMd5(c.input, c.key);
    EXPECT_EQ(d, c.digest);
  }
}

TEST(KeyedMd5, AlwaysThirtyTwoUpperCaseHexDigits) {
  for (int i = 0; i < 300; ++i) {
    std::string d = sdk::KeyedMd5(std::to_string(i), "k");
    ASSERT_EQ(d.size(), 32u);
    for (char ch : d) ASSERT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F')) << d;
  }
}

TEST(KeyedMd5, TheKeyIsASettingWithNoValueInTheCode) {
  engine::Settings::Remove("sdk.md5_key");
  EXPECT_EQ(sdk::Md5KeySetting(), "");
  engine::Settings::Set("sdk.md5_key", std::string("k3y0fth3build000"));
  EXPECT_EQ(sdk::Md5KeySetting(), "k3y0fth3build000");
  engine::Settings::Remove("sdk.md5_key");
}

}  // namespace
