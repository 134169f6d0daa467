/*
 * Checks the script text codec: DES-CBC with padding, then Base64, and the way back. Encoding is
 * held against fixed answers and the openssl command line, decoding against round trips and
 * damaged input. Decode has two ways to fail, and the tests keep them apart: input that is not
 * Base64 gives an empty optional, while bad ciphertext or a bad key throws CodecError. The key
 * comes from a global setting, so the fixture sets it for each test, and tests that change it must
 * put it right themselves.
 */
#include "files/CodecText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/support/CodecKey.h"
#include "tests/support/TempDir.h"

namespace {

using files::CodecError;
using files::CodecText;
using testing_support::ScopedCodecKey;

class CodecTextTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture object for each test, so the key is set anew before each body runs.
  ScopedCodecKey key_;
};

// Expected texts made once with the openssl command line (key and IV are the test key in hex):
//   printf '%s' TEXT | openssl enc -des-cbc -K 7a76746573743031 -iv 7a76746573743031
//     -provider legacy -provider default | base64 -w0
TEST_F(CodecTextTest, EncodeMatchesKnownAnswers) {
  struct Case {
    const char* name;
    std::string text;
    std::string codec;
  };
  const std::vector<Case> cases = {
      {"empty text is one padding block", "", "WuaDRnWpyo4="},
      {"7 bytes fill one block", "1234567", "EunKKT8Mrrs="},
      {"8 bytes add a whole padding block", "12345678", "2Y1bmZwoptsMMgTybZLJBw=="},
      {"script line", "print('hello')", "CtuAqGQ6Tg5mdxIJrkoFnw=="},
      {"non-ASCII text as UTF-8", "你好, world", "6qsRmr0tzvuftJw3ja/N8Q=="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CodecText::Encode(c.text), c.codec);
    EXPECT_EQ(CodecText::Decode(c.codec), c.text);
  }
}

// A second, live check against the independent implementation over many lengths; skipped where the
// openssl command line (with DES) is not available.
TEST_F(CodecTextTest, EncodeAgreesWithOpensslCommandLine) {
  testing_support::TempDir tmp;
  std::mt19937 rng(7);
  // The lengths lie on and around multiples of the 8-byte block, where the padding changes: 15
  // needs one byte, 16 a whole extra block, 17 seven bytes.
  for (size_t len : {0u, 1u, 5u, 8u, 9u, 15u, 16u, 17u, 63u, 64u, 65u, 1000u}) {
    std::string text(len, '\0');
    // Gives codes 32 to 126, printable ASCII, and the fixed seed makes the same texts on each run.
    for (char& c : text) c = static_cast<char>(rng() % 95 + 32);
    testing_support::WriteFile(tmp / "in", text);
    // -a with -A writes the Base64 on a single line, the form Encode produces.
    const std::string cmd = "openssl enc -des-cbc -K 7a76746573743031 -iv 7a76746573743031 -provider legacy "
                            "-provider default -a -A -in '" + (tmp / "in").string() + "' -out '" +
                            (tmp / "out").string() + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "openssl with DES is not available";
    // Line breaks at the end of the tool's output are cut off next, since Encode adds none.
    std::string expected = testing_support::ReadFile(tmp / "out");
    while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r')) expected.pop_back();
    EXPECT_EQ(CodecText::Encode(text), expected) << "length " << len;
  }
}

TEST_F(CodecTextTest, RoundTripAndLengths) {
  for (size_t n = 0; n <= 33; ++n) {
    std::string text(n, 'x');
    std::string codec = CodecText::Encode(text);
    // Padding always adds 1 to 8 bytes, and Base64 turns each started group of 3 bytes into 4
    // characters. For n = 7 that is 8 bytes and 12 characters; for n = 8 it is 16 bytes and (16 +
    // 2) / 3 * 4 = 24.
    size_t cipher = 8 * (n / 8 + 1);
    EXPECT_EQ(codec.size(), (cipher + 2) / 3 * 4) << n;
    EXPECT_EQ(codec.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(CodecText::Decode(codec), text) << n;
  }
  const std::string mixed = "-- 注释\nlocal s = 'Grüße 🎲'\nreturn s\n";
  EXPECT_EQ(CodecText::Decode(CodecText::Encode(mixed)), mixed);
}

TEST_F(CodecTextTest, DecodeSkipsWhiteSpace) {
  const std::string text(200, 'q');
  const std::string codec = CodecText::Encode(text);
  std::string wrapped;
  // 200 bytes become 208 with padding and 280 characters in Base64: three lines of 76 and a last
  // one of 52, where substr takes just what is left.
  for (size_t i = 0; i < codec.size(); i += 76) wrapped += codec.substr(i, 76) + "\r\n";
  struct Case {
    const char* name;
    std::string input;
  };
  const std::vector<Case> cases = {
      {"trailing line break", codec + "\n"},
      {"line breaks every 76 characters", wrapped},
      {"blanks and tabs inside", " " + codec.substr(0, 10) + "\t " + codec.substr(10) + " "},
  };
  for (const Case& c : cases) EXPECT_EQ(CodecText::Decode(c.input), text) << c.name;
}

TEST_F(CodecTextTest, DecodeOfNonBase64IsAbsentAndSilent) {
  engine::LogCapture log;
  const std::string good = CodecText::Encode("abc");
  // These inputs fail at the Base64 step, before any decryption, so the result is absent and
  // nothing is thrown or logged. The NUL case passes its length because a plain C string would end
  // before that byte.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"star", "*"},
      {"star inside valid text", good.substr(0, 4) + "*" + good.substr(4)},
      {"length not a multiple of 4", good.substr(0, good.size() - 1)},
      {"three padding characters", "A==="},
      {"padding in the middle", "AA==AAAA"},
      {"padding first", "=AAA"},
      {"URL-safe alphabet", "ab-_"},
      {"NUL byte", std::string("AAA\0", 4)},
  };
  for (const auto& [name, input] : cases) EXPECT_EQ(CodecText::Decode(input), std::nullopt) << name;
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(CodecTextTest, DecodeOfBadCiphertextThrows) {
  const std::string wrong_key_text = [] {
    ScopedCodecKey other("other-k!");
    return CodecText::Encode("print('hello')");
  }();
  // The lambda's key object has replaced the fixture's key, so the test key is set again. Without
  // this the cases could fail for want of the right key and not because of their input.
  engine::Settings::Set(files::keys::kCodecKey.name, std::string(testing_support::kTestCodecKey));
  // All of these are valid Base64, so they get as far as decryption. Empty input fails because
  // even an empty text encodes to one block. A wrong key shows only through bad padding, which
  // could by chance look right; the fixed text and keys keep the result the same on each run.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"no block at all", ""},
      {"7 bytes, not a whole block", CodecText::Base64Encode("1234567")},
      {"12 bytes", CodecText::Base64Encode("123456789012")},
      {"encoded with another key", wrong_key_text},
  };
  for (const auto& [name, input] : cases) EXPECT_THROW(CodecText::Decode(input), CodecError) << name;
}

TEST_F(CodecTextTest, DecodeReadsByteOrderMarksAndReplacesInvalidUtf8) {
  using namespace std::string_literals;
  // The s suffix keeps the NUL bytes inside the literals. The UTF-32 LE mark begins with the two
  // bytes of the UTF-16 LE mark, so the longer one has to be recognised first. The surrogates D83D
  // DE00 make U+1F600. "\xFF" and "b" are separate literals because b would be read as one more
  // hex digit.
  const std::vector<std::tuple<const char*, std::string, std::string>> cases = {
      {"UTF-8 mark dropped", "\xEF\xBB\xBFlocal x", "local x"},
      {"UTF-16 LE", "\xFF\xFEh\0i\0"s, "hi"},
      {"UTF-16 BE with a surrogate pair", "\xFE\xFF\xD8\x3D\xDE\x00"s, "\xF0\x9F\x98\x80"},
      {"UTF-32 LE", "\xFF\xFE\0\0A\0\0\0"s, "A"},
      {"UTF-32 BE", "\0\0\xFE\xFF\0\0\0B"s, "B"},
      {"invalid UTF-8 becomes U+FFFD", "a\xFF" "b", "a\xEF\xBF\xBD" "b"},
      {"mark only in the middle is kept", "a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},
  };
  for (const auto& [name, plain, text] : cases) EXPECT_EQ(CodecText::Decode(CodecText::Encode(plain)), text) << name;
}

TEST_F(CodecTextTest, Base64Pair) {
  EXPECT_EQ(CodecText::Base64Encode(""), "");
  EXPECT_EQ(CodecText::Base64Encode("hello"), "aGVsbG8=");
  EXPECT_EQ(CodecText::Base64Encode("你好"), "5L2g5aW9");
  EXPECT_EQ(CodecText::Base64Decode("aGVs\nbG8="), "hello");
  EXPECT_EQ(CodecText::Base64Decode(" aGVs\r\n\tbG8=\f"), "hello");  // the white space of engine::Base64Decode
  EXPECT_EQ(CodecText::Base64Decode("5L2g5aW9"), "你好");
  // Unlike Decode, Base64Decode does not take FF FE for a UTF-16 mark: each of the two bytes is
  // invalid UTF-8 and becomes its own U+FFFD.
  EXPECT_EQ(CodecText::Base64Decode(CodecText::Base64Encode("\xFF\xFE")), "\xEF\xBF\xBD\xEF\xBF\xBD");
  // Input that is not Base64 throws here, where Decode returns an empty optional.
  EXPECT_THROW(CodecText::Base64Decode("aGVsbG8"), CodecError);
  EXPECT_THROW(CodecText::Base64Decode("a*=="), CodecError);
}

TEST_F(CodecTextTest, RepeatingXor) {
  const std::string key = testing_support::kTestCodecKey;
  EXPECT_EQ(CodecText::DecodeXORBytes(""), "");
  std::string data;
  // From i = 4 on (148) the values leave ASCII, and from i = 7 (259) they wrap around, so the data
  // is not valid text. That suits DecodeXORBytes, which must return raw bytes.
  for (int i = 0; i < 20; ++i) data += static_cast<char>(i * 37);
  const std::string once = CodecText::DecodeXORBytes(data);
  ASSERT_EQ(once.size(), data.size());
  // 0 and 7 are the ends of the key, 8 is back at its first byte and 19 uses key[3].
  for (size_t i : {0u, 7u, 8u, 19u})
    EXPECT_EQ(static_cast<uint8_t>(once[i]), static_cast<uint8_t>(data[i]) ^ static_cast<uint8_t>(key[i % 8])) << i;
  EXPECT_EQ(CodecText::DecodeXORBytes(once), data);
  // XOR with the key itself gives zero bytes; a byte that is not UTF-8 reads as U+FFFD.
  EXPECT_EQ(CodecText::DecodeXORBytes(key), std::string(8, '\0'));
  std::string bad = key;
  // XOR with key[0] leaves 0xFF, a byte that never occurs in UTF-8; the other seven positions
  // cancel to zero.
  bad[0] = static_cast<char>(key[0] ^ 0xFF);
  EXPECT_EQ(CodecText::DecodeXOR(bad), "\xEF\xBF\xBD" + std::string(7, '\0'));
  EXPECT_EQ(CodecText::DecodeXOR(CodecText::DecodeXORBytes("plain")), "plain");
}

TEST(CodecTextKeyTest, MissingOrMalformedKeyFailsWithoutShowingIt) {
  // The last value has 8 characters but 9 bytes, as the accented letter takes two.
  const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
      {"missing", std::nullopt},
      {"7 characters", "sevench"},
      {"9 characters", "ninechars"},
      {"not ASCII", "k\xC3\xA9y12345"},
  };
  for (const auto& [name, value] : cases) {
    SCOPED_TRACE(name);
    engine::Settings::Remove(files::keys::kCodecKey.name);
    if (value) engine::Settings::Set(files::keys::kCodecKey.name, *value);
    engine::LogCapture log;
    try {
      CodecText::Encode("x");
      ADD_FAILURE() << "no error";
    } catch (const CodecError& e) {
      // The message must name the setting, so that the user can find it, but must not contain the
      // rejected value.
      EXPECT_NE(std::string(e.what()).find("codec_key"), std::string::npos);
      if (value) {
        EXPECT_EQ(std::string(e.what()).find(*value), std::string::npos);
      }
    }
    // This is the known encoding of the empty text, valid under the test key, so only the key can
    // be the reason for the error.
    EXPECT_THROW(CodecText::Decode("WuaDRnWpyo4="), CodecError);
    EXPECT_THROW(CodecText::DecodeXORBytes("x"), CodecError);
    EXPECT_TRUE(log.Entries().empty());
  }
  // Removes the last malformed value, which would otherwise stay in the global settings for later
  // tests.
  engine::Settings::Remove(files::keys::kCodecKey.name);
}

}  // namespace
