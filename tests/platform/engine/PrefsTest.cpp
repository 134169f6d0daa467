/*
 * Checks that preferences set through the static Prefs calls keep their kind and exact bytes
 * across an engine restart, and that a failed save or a damaged file leaves the earlier good data
 * readable. Setters change memory; the file is written by Save, by pausing and when the engine is
 * destroyed, and is read when the next one starts. The order of reset, file edits and StartEngine
 * therefore decides which values a test sees.
 */
#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "tests/support/EngineFixture.h"

namespace engine_test {

using namespace engine;
using namespace testing_support;

namespace {

namespace fs = std::filesystem;

class PrefsTest : public EngineFixture {
 protected:
  // The old engine must be gone before the next one starts, because its shutdown stores the values
  // the new one loads.
  void Restart() {
    engine.reset();
    StartEngine();
  }
  fs::path file() const { return dir / "data" / "prefs.dat"; }
};

// The length is given because a plain C string would end at the zero byte after a. The line breaks
// and digits would be mistaken for structure by a reader that split records at line breaks.
const std::string kBytes("a\0b\nc\xff\xfe zz 3 4\n", 15);

TEST_F(PrefsTest, ValuesSurviveARestart) {
  Prefs::SetInt("SETUP_VER_N", -42);
  Prefs::SetFloat("volume", 0.1f);
  Prefs::SetString("SETUP_VER", "1.0.3");
  Prefs::SetString("bytes", kBytes);
  Prefs::SetString("", "empty key");
  Prefs::SetString(std::string("key\nwith\0odd", 12), "");
  Restart();
  EXPECT_EQ(Prefs::GetInt("SETUP_VER_N"), -42);
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.1f);
  EXPECT_EQ(Prefs::GetString("SETUP_VER"), "1.0.3");
  EXPECT_EQ(Prefs::GetString("bytes"), kBytes);
  EXPECT_EQ(Prefs::GetString(""), "empty key");
  // Its value is empty, and GetString returns an empty string for a missing key too, so HasKey is
  // what proves the entry survived.
  EXPECT_TRUE(Prefs::HasKey(std::string("key\nwith\0odd", 12)));
}

TEST_F(PrefsTest, GettersFallBackOnMissingKeyOrOtherKind) {
  Prefs::SetInt("n", 3);
  Prefs::SetString("s", "x");
  struct Case {
    const char* name;
    std::string key;
    int int_value;
    float float_value;
    std::string string_value;
  };
  // Kinds are not converted: the integer 3 read as a float gives the fallback -1.5, not 3.0.
  const Case cases[] = {
      {"missing", "none", -1, -1.5f, "dflt"},
      {"integer", "n", 3, -1.5f, "dflt"},
      {"text", "s", -1, -1.5f, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Prefs::GetInt(c.key, -1), c.int_value);
    EXPECT_EQ(Prefs::GetFloat(c.key, -1.5f), c.float_value);
    EXPECT_EQ(Prefs::GetString(c.key, "dflt"), c.string_value);
  }
  EXPECT_EQ(Prefs::GetInt("none"), 0);
  EXPECT_EQ(Prefs::GetString("none"), "");
  // Writing another kind replaces the value.
  Prefs::SetFloat("n", 2.5f);
  EXPECT_EQ(Prefs::GetInt("n", -1), -1);
  EXPECT_EQ(Prefs::GetFloat("n"), 2.5f);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllPersist) {
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  Prefs::DeleteKey("a");
  Prefs::DeleteKey("never there");
  EXPECT_FALSE(Prefs::HasKey("a"));
  Restart();
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(Prefs::GetInt("b"), 2);
  Prefs::DeleteAll();
  // DeleteAll has to reach the file as well, or this start would load b = 2 from the one the first
  // restart left.
  Restart();
  EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, SaveWritesAtOnceAndLeavesNoTemporaryFile) {
  Prefs::SetString("CUR_VERSION", "2");
  ASSERT_TRUE(Prefs::Save());
  EXPECT_TRUE(fs::exists(file()));
  EXPECT_FALSE(fs::exists(file().string() + ".tmp"));
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir / "data")) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"prefs.dat"});
}

TEST_F(PrefsTest, FailedSaveKeepsTheOldFile) {
  Prefs::SetInt("DOWNLOAD_FULL", 1);
  ASSERT_TRUE(Prefs::Save());
  std::string before = testing_support::ReadFile(file());
  // A folder where the temporary file must go makes the write fail, also for root.
  fs::create_directories(file().string() + ".tmp/x");
  Prefs::SetInt("DOWNLOAD_FULL", 0);
  LogCapture log;
  EXPECT_FALSE(Prefs::Save());
  EXPECT_TRUE(log.Contains("cannot save preferences to"));
  EXPECT_EQ(testing_support::ReadFile(file()), before);
  fs::remove_all(file().string() + ".tmp");
  // Restart() would not do here: with the blocking folder gone, destroying the engine would save
  // the 0 over the 1.
  Prefs::Load(file());  // what a restart would read
  EXPECT_EQ(Prefs::GetInt("DOWNLOAD_FULL", -1), 1);
}

TEST_F(PrefsTest, PauseSaves) {
  Prefs::SetInt("k", 5);
  EXPECT_FALSE(fs::exists(file()));
  engine->Pause(true);
  EXPECT_TRUE(fs::exists(file()));
}

TEST_F(PrefsTest, DamagedFileKeepsWhatCameBefore) {
  engine.reset();
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::string> keys;
    bool warns;
  };
  // A record is kind, key length and value length, then key and value run together and a line
  // break: s 1 2 followed by bxy stores xy under b. Reading ends at the first bad record, so the
  // intact b after the bad number is dropped too.
  const Case cases[] = {
      {"intact", "zvprefs 1\ni 1 1\na1\ns 1 2\nbxy\n", {"a", "b"}, false},
      {"truncated value", "zvprefs 1\ni 1 1\na1\ns 1 20\nbxy\n", {"a"}, true},
      {"huge length", "zvprefs 1\ns 1 99999999999999999999\nb", {}, true},
      {"bad number", "zvprefs 1\ni 1 2\naxx\ni 1 1\nb2\n", {}, true},
      {"unknown kind", "zvprefs 1\ni 1 1\na1\nq 1 1\nb2\n", {"a"}, true},
      {"missing line break", "zvprefs 1\ni 1 1\na1", {}, true},
      {"other file", "{\"a\": 1}", {}, true},
      {"empty file", "", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(dir / "data");
    testing_support::WriteFile(file(), c.content);
    LogCapture log;
    StartEngine();
    std::vector<std::string> found;
    for (const char* k : {"a", "b"})
      if (Prefs::HasKey(k)) found.push_back(k);
    EXPECT_EQ(found, c.keys);
    EXPECT_EQ(log.Contains("are damaged"), c.warns);
    engine.reset();
  }
}

TEST(PrefsWithoutEngine, MemoryOnly) {
  Prefs::SetInt("x", 1);
  EXPECT_EQ(Prefs::GetInt("x"), 1);
  EXPECT_FALSE(Prefs::Save());
  // Prefs outlives the test, so x is cleared by hand.
  Prefs::Unload();
  EXPECT_FALSE(Prefs::HasKey("x"));
}

}  // namespace
}  // namespace engine_test
