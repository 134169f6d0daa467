/*
 * Checks that ReadScriptFile turns stored codec text back into the script source, throws
 * ScriptLoadError for a file whose text does not decode, and returns nullopt where there is no
 * file to read. The fixture holds a codec key and a temporary directory; inputs are made with
 * Utils::Encode and written there, so encoding and reading must run under the same key for the
 * good cases.
 */
#include "host/ScriptFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/CodecKey.h"
#include "tests/support/TempDir.h"

namespace {

using host::ReadScriptFile;
using host::ScriptLoadError;
using host::Utils;
using testing_support::WriteFile;

class ScriptFileTest : public ::testing::Test {
 protected:
  host_test::ScopedCodecKey key_;
  testing_support::TempDir tmp_;
};

TEST_F(ScriptFileTest, EncodedFilesDecode) {
  const std::string source = "local t = {}\nfunction t.f() return '中文' end\nreturn t\n";
  const std::string codec = Utils::Encode(source);
  std::string wrapped;
  // substr shortens the last piece by itself, so text of any length is covered, and that piece
  // gets a line break too.
  for (size_t i = 0; i < codec.size(); i += 76) wrapped += codec.substr(i, 76) + "\r\n";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"one line", codec},
      {"wrapped lines", wrapped},
      {"with a byte-order mark before the text", "\xEF\xBB\xBF" + codec + "\n"},
  };
  for (const auto& [name, stored] : cases) {
    WriteFile(tmp_ / "m.lua", stored);
    EXPECT_EQ(ReadScriptFile(tmp_ / "m.lua"), source) << name;
  }
}

TEST_F(ScriptFileTest, FileThatIsNotCodecTextFailsNamingIt) {
  // The result is encoded before the inner key goes out of scope, so this text belongs to a
  // different key than the reads below.
  const std::string wrong_key = [] {
    host_test::ScopedCodecKey other("another1");
    return Utils::Encode("return 1");
  }();
  // Sets the test key outright, so the remaining Encode call and the reads do not depend on what
  // the inner scope left behind.
  engine::Settings::Set(Utils::kKeySetting, std::string(host_test::kTestKey));
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"plain script source", "print('hello')\n"},
      {"empty file", ""},
      {"Base64 that is no ciphertext", Utils::Base64Encode("return 1")},
      {"encoded with another key", wrong_key},
      {"truncated codec text", Utils::Encode("return 1234567890").substr(0, 12)},
  };
  for (const auto& [name, stored] : cases) {
    SCOPED_TRACE(name);
    const auto path = tmp_ / "sdata" / "Broken.lua";
    WriteFile(path, stored);
    try {
      ReadScriptFile(path);
      ADD_FAILURE() << "loaded";
    } catch (const ScriptLoadError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(path.string()), std::string::npos) << what;
      EXPECT_EQ(what.find(host_test::kTestKey), std::string::npos) << what;
    }
  }
}

TEST_F(ScriptFileTest, NoFileIsNotFound) {
  EXPECT_EQ(ReadScriptFile(tmp_ / "missing.lua"), std::nullopt);
  EXPECT_EQ(ReadScriptFile(tmp_.path()), std::nullopt);
  EXPECT_EQ(ReadScriptFile(""), std::nullopt);
}

}  // namespace
