/*
 * Checks that ReadScriptFile turns stored codec text back into its source and keeps two outcomes
 * apart: ScriptLoadError for a file that does not decode, nullopt for a path with no file to read.
 * The fixture holds a codec key and a temporary folder during each test, because encoding and
 * decoding depend on the key in the shared settings.
 */
#include "files/ScriptFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CodecKey.h"
#include "tests/support/TempDir.h"

namespace {

using files::ReadScriptFile;
using files::ScriptLoadError;
using files::CodecText;
using testing_support::WriteFile;

class ScriptFileTest : public ::testing::Test {
 protected:
  testing_support::ScopedCodecKey key_;
  testing_support::TempDir tmp_;
};

TEST_F(ScriptFileTest, EncodedFilesDecode) {
  const std::string source = "local t = {}\nfunction t.f() return '中文' end\nreturn t\n";
  const std::string codec = CodecText::Encode(source);
  std::string wrapped;
  // substr shortens the last piece by itself, and that piece gets a line end as well.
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
  const std::string wrong_key = [] {
    testing_support::ScopedCodecKey other("another1");
    return CodecText::Encode("return 1");
  }();
  // Puts the test key in force whatever the scoped key above left behind. The truncated row needs
  // it, so that its cut is the one thing wrong with it.
  engine::Settings::Set(files::keys::kCodecKey.name, std::string(testing_support::kTestCodecKey));
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"plain script source", "print('hello')\n"},
      {"empty file", ""},
      {"Base64 that is no ciphertext", CodecText::Base64Encode("return 1")},
      {"encoded with another key", wrong_key},
      {"truncated codec text", CodecText::Encode("return 1234567890").substr(0, 12)},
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
      // The message has to name the file but must not give away the key.
      EXPECT_EQ(what.find(testing_support::kTestCodecKey), std::string::npos) << what;
    }
  }
}

TEST_F(ScriptFileTest, NoFileIsNotFound) {
  EXPECT_EQ(ReadScriptFile(tmp_ / "missing.lua"), std::nullopt);
  // A folder and an empty path count as no file, just like a missing name.
  EXPECT_EQ(ReadScriptFile(tmp_.path()), std::nullopt);
  EXPECT_EQ(ReadScriptFile(""), std::nullopt);
}

}  // namespace
