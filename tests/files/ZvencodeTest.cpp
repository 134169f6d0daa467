/*
 * Runs the zvencode program through the shell and checks its exit status, the exact text it writes
 * and that ReadScriptFile decodes that text with the same key.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "files/ScriptFile.h"
#include "tests/support/CodecKey.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

// Callers compare the result with 0 only. Error output is dropped, as some runs are meant to fail.
int RunZvencode(const std::string& args) {
  return std::system((std::string(ZV_ZVENCODE) + " " + args + " 2>/dev/null").c_str());
}

// The quotes protect blanks in the path, which must not contain a single quote itself. The closing
// blank separates arguments.
std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "' "; }

TEST(ZvencodeTest, EncodesWithTheKeyOfTheSettingsFile) {
  testing_support::TempDir tmp;
  WriteFile(tmp / "settings.json", std::string("{\"codec_key\": \"") + testing_support::kTestCodecKey + "\"}");
  WriteFile(tmp / "in.lua", "print('hello')");
  const std::string settings = Quoted(tmp / "settings.json");
  // The folder out does not exist yet, so the program has to create it.
  ASSERT_EQ(RunZvencode(settings + Quoted(tmp / "in.lua") + Quoted(tmp / "out" / "m.lua")), 0);
  EXPECT_EQ(ReadFile(tmp / "out" / "m.lua"), "CtuAqGQ6Tg5mdxIJrkoFnw==");
  testing_support::ScopedCodecKey key;
  EXPECT_EQ(files::ReadScriptFile(tmp / "out" / "m.lua"), "print('hello')");

  EXPECT_NE(RunZvencode(settings + Quoted(tmp / "in.lua")), 0);
  EXPECT_NE(RunZvencode(settings + Quoted(tmp / "none.lua") + Quoted(tmp / "x.lua")), 0);
  EXPECT_FALSE(std::filesystem::exists(tmp / "x.lua"));
}

}  // namespace
