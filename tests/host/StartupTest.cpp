// The start-up sequence over generated application packages: which preferences and files each start
// leaves, run after run in one data folder.
#include <gtest/gtest.h>

#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "host/LuaModule.h"
#include "host/Utils.h"
#include "host/ZVLuaClient.h"
#include "net/Trace.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Settings.h"
#include "platform/script/Host.h"
#include "tests/support/CodecKey.h"
#include "tests/support/ScriptFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;
using testing_support::ReadFile;
using testing_support::WriteFile;

// A package of version `ver` (null: without a version file). Its main script prints which version of
// the packaged scripts it ran, through a module found in sdata/Lua. (The case table holds plain texts:
// gcc 12 warns falsely of an uninitialised std::optional destroyed in a braced array of cases.)
struct PackageSpec {
  // The text also goes into the package's file name and contents, so the module and the config
  // file show which package they came from. With null the tag is "none".
  const char* ver = nullptr;
  // Applied to the zip layout only; MakePackage returns before the damage when `folder` is set.
  bool damaged = false;  // the last extracted entry's data does not match its checksum
  bool folder = false;   // laid out as a folder instead of a zip file
};

// Lists the contents for both layouts. The two scripts go through Utils::Encode because the
// start-up refuses a plain main script. The config entry has to stay last, since MakePackage
// damages that one and the scripts ahead of it should still extract. With tag "1", Mod.lua returns
// "1" and the main script prints "main ran 1".
std::vector<testing_support::ZipEntry> Entries(const std::string& tag, const char* ver) {
  std::vector<testing_support::ZipEntry> e;
  // Null leaves the entry out altogether, so the start meets a missing version file, not an empty
  // one.
  if (ver) e.push_back({"assets/ver.txt", ver, true});
  e.push_back({"assets/sdata/LuaMain.lua", host::Utils::Encode("print('main ran ' .. require('Mod').v)"), true});
  e.push_back({"assets/sdata/Lua/Mod.lua", host::Utils::Encode("return { v = '" + tag + "' }"), true});
  e.push_back({"assets/data/bundle.ab", "bundle", true});
  e.push_back({"assets/config/game.cfg", "cfg " + tag, true});
  return e;
}

// Runs complete starts against one data folder. The folder and the clock belong to the fixture, so
// what one Start leaves is what the next one in the same test finds, while the engine and its
// components are made anew for each Start.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before any engine of the test exists, so that its starts write into the temporary
    // folder.
    engine::Settings::Set("engine.data_path", (dir / "data").string());
    script::SetRegistrations(nullptr);
  }
  // The listener list is static and outlives the test, so listeners left by a start would carry
  // over into the next test.
  void TearDown() override { Yorvu::Quorlin::SocketBase::Log::Trace::ClearListenersForTest(); }

  // Writes the package and returns its path, as a folder or as a zip. The damaged zip has a name
  // of its own, so a good and a damaged package of the same version can exist side by side, as
  // version 3 needs in the scenarios.
  std::string MakePackage(const PackageSpec& p) {
    const std::string tag = p.ver ? p.ver : "none";
    if (p.folder) {
      fs::path root = dir / ("package-" + tag);
      // A folder left by an earlier call with the same tag could hold an entry that the new list
      // lacks.
      fs::remove_all(root);
      for (auto& e : Entries(tag, p.ver)) WriteFile(root / e.name, e.data);
      return root.string();
    }
    fs::path zip = dir / ("package-" + tag + (p.damaged ? "-damaged" : "") + ".zip");
    testing_support::MakeZip(zip, Entries(tag, p.ver));
    if (p.damaged) {
      std::string bytes = ReadFile(zip);
      // The search runs over the raw zip bytes, so the config entry must be stored uncompressed
      // for its text to be found. The space after "cfg" keeps the file name game.cfg from
      // matching.
      size_t at = bytes.find("cfg " + tag);
      // Flips one bit, turning the 'c' (0x63) into 'C' (0x43). The length stays the same, so only
      // the checksum tells that the data is wrong.
      bytes[at] ^= 0x20;
      WriteFile(zip, bytes);
    }
    return zip.string();
  }

  // One start of the program: runs frames until the start-up routine ended, then quits. Returns the
  // start-up preferences as "KEY=value" ("-" when absent), read before the quit.
  std::string Start(const std::string& package, const std::function<void()>& before = {}) {
    // Set before the components are created, because the start-up already begins while the client
    // is being added.
    engine::Settings::Set("engine.package_path", package);
    // The engine's time comes from `now`, so it moves only when the loop below advances it.
    auto eng = std::make_unique<engine::Engine>([this] { return now; });
    if (before) before();
    // The order matters: without an existing LuaModule the client ends its start-up at once, with
    // no script state.
    engine::GameObject::Create("LuaModule")->AddComponent<host::LuaModule>();
    auto* client = engine::GameObject::Create("ZVLuaClient")->AddComponent<host::ZVLuaClient>();
    // At most 2000 frames, which is 100 simulated seconds, so a start-up that hangs fails the
    // check below instead of blocking the run. The short real sleep leaves time for work that goes
    // on outside the frames.
    for (int i = 0; i < 2000 && !client->startupDone(); ++i) {
      now += 0.05;
      eng->RunFrame(0.05);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(client->startupDone());
    EXPECT_NE(client->state(), nullptr);
    // The start-up and the main script's first frames leave the state's stack empty, as it was made.
    if (client->state()) testing_support::ExpectStackHeight(*client->state(), 0);
    std::string prefs;
    // An absent key gives "-" and a key holding the empty text gives nothing after the "=", so
    // "SETUP_VER=-" and "SETUP_VER=" are different results.
    for (const char* k : {"SETUP_VER", "CUR_VERSION"})
      prefs += std::string(k) + "=" + (Prefs::HasKey(k) ? Prefs::GetString(k) : "-") + " ";
    for (const char* k : {"DOWNLOAD_FULL", "DOWNLOAD_REMOTE"})
      prefs += std::string(k) + "=" + (Prefs::HasKey(k) ? std::to_string(Prefs::GetInt(k)) : "-") + " ";
    eng->Quit();
    // Drops the space that follows the last pair.
    prefs.pop_back();
    return prefs;
  }

  bool Exists(const std::string& rel) { return fs::exists(dir / "data" / rel); }

 public:
  // Public because the hooks in the scenario table are lambdas that reach `dir` through a plain
  // StartupTest reference, which protected access would not allow.
  testing_support::ScopedCodecKey key;
  testing_support::TempDir dir;
  // Seconds on the engine's clock. It is kept between starts, so a later engine does not begin at
  // an earlier time than the one before it ended.
  double now = 100;
};

// The steps form a chain: a step begins with the files and preferences that the one before it
// left, so moving, adding or removing one changes what the later ones must expect.
TEST_F(StartupTest, ScenariosAcrossStarts) {
  struct Step {
    const char* name;
    PackageSpec package;
    std::function<void(StartupTest&)> before;  // with the engine running, before the components exist
    // The text Start has to return, in the same key order and spacing.
    std::string prefs;
    // Whether the start announces an extraction in the log, also when that extraction then fails.
    bool extracts;
    std::string ran;                      // the main script's line; "" when it did not run
    const char* config;                   // the unpacked config file; null when absent
    std::vector<std::string> present, absent;  // paths under the data folder
    // Texts that have to appear somewhere in this step's log.
    std::vector<std::string> logged;
  };
  // Makes a hook that creates the given files. The names are captured by value, because the hook
  // runs long after the argument is gone.
  auto touch = [](std::vector<std::string> files) {
    return [files](StartupTest& t) {
      for (auto& f : files) WriteFile(t.dir / "data" / f, "x");
    };
  };
  // How the versions carry over: step three records SETUP_VER=2 but leaves CUR_VERSION at 1, as
  // the downloaded pack is kept. Step four brings version 3, clears the download flags and fails
  // while extracting, so SETUP_VER stays 2 although CUR_VERSION is already 3. Step five has the
  // same version 3 and still extracts, because SETUP_VER is the one that did not match.
  const Step steps[] = {
      {"first run: extracts, deletes the downloads, records the version",
       {"1"},
       touch({"datapak.pak", "remotedata.pak", "StreamingContent/stale.txt"}),
       "SETUP_VER=1 CUR_VERSION=1 DOWNLOAD_FULL=0 DOWNLOAD_REMOTE=0",
       true,
       "main ran 1",
       "cfg 1",
       {"StreamingContent/sdata/LuaMain.lua", "StreamingContent/sdata/Lua/Mod.lua"},
       {"datapak.pak", "remotedata.pak", "StreamingContent/stale.txt", "StreamingContent/data", "assets"},
       {"开始解压缩!", "解压缩完毕! "}},
      {"same version: nothing deleted, extracted or written",
       {"1"},
       [&](StartupTest& t) {
         // The first step's start deleted this file, so it is made again. It has to survive this
         // step and the next, and to be gone after the fourth, which resets the downloads.
         touch({"datapak.pak"})(t);
         Prefs::SetInt("DOWNLOAD_REMOTE", 1);
       },
       "SETUP_VER=1 CUR_VERSION=1 DOWNLOAD_FULL=0 DOWNLOAD_REMOTE=1",
       false,
       "main ran 1",
       "cfg 1",
       {"datapak.pak"},
       {},
       {}},
      {"new version with a full pack downloaded: only SETUP_VER changes",
       {"2"},
       [](StartupTest&) { Prefs::SetInt("DOWNLOAD_FULL", 1); },
       "SETUP_VER=2 CUR_VERSION=1 DOWNLOAD_FULL=1 DOWNLOAD_REMOTE=1",
       false,
       "main ran 1",
       "cfg 1",
       {"datapak.pak"},
       {},
       {}},
      {"new version whose extraction fails: the old SETUP_VER stays",
       {"3", true},
       [](StartupTest&) { Prefs::SetInt("DOWNLOAD_FULL", 0); },
       "SETUP_VER=2 CUR_VERSION=3 DOWNLOAD_FULL=0 DOWNLOAD_REMOTE=0",
       true,
       "main ran 3",
       nullptr,
       {"StreamingContent/sdata/Lua/Mod.lua"},
       {"datapak.pak"},
       {"解压出错:", "the next start extracts them again"}},
      {"the next start retries and records the version",
       {"3"},
       {},
       "SETUP_VER=3 CUR_VERSION=3 DOWNLOAD_FULL=0 DOWNLOAD_REMOTE=0",
       true,
       "main ran 3",
       "cfg 3",
       {},
       {"assets"},
       {}},
      {"a package laid out as a folder",
       {"4", false, true},
       {},
       "SETUP_VER=4 CUR_VERSION=4 DOWNLOAD_FULL=0 DOWNLOAD_REMOTE=0",
       true,
       "main ran 4",
       "cfg 4",
       {},
       {"StreamingContent/data"},
       {}},
      {"a package without a version file compares the empty text",
       {nullptr},
       {},
       "SETUP_VER= CUR_VERSION= DOWNLOAD_FULL=0 DOWNLOAD_REMOTE=0",
       true,
       "main ran none",
       "cfg none",
       {},
       {},
       {"no entry assets/ver.txt"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    std::string package = MakePackage(s.package);
    // A new capture for each step, so a line logged by an earlier start cannot satisfy this one.
    engine::LogCapture log;
    // The lambda passed here is never empty, so Start's own check does not cover a step without a
    // hook; calling an empty std::function would throw.
    EXPECT_EQ(Start(package, [&] { if (s.before) s.before(*this); }), s.prefs);
    EXPECT_EQ(log.Contains("开始解压缩!"), s.extracts);
    EXPECT_EQ(log.Contains(s.ran), !s.ran.empty()) << s.ran;
    fs::path cfg = dir / "data/StreamingContent/config/game.cfg";
    // A missing file is compared as "(missing)", which makes the failure message say so. A null
    // `config` demands that the file is absent, as after the failed extraction.
    if (s.config)
      EXPECT_EQ(fs::exists(cfg) ? ReadFile(cfg) : "(missing)", s.config);
    else
      EXPECT_FALSE(fs::exists(cfg));
    for (auto& p : s.present) EXPECT_TRUE(Exists(p)) << p;
    for (auto& p : s.absent) EXPECT_FALSE(Exists(p)) << p;
    for (auto& text : s.logged) EXPECT_TRUE(log.Contains(text)) << text;
  }
}

// This process's resident memory in KiB ("VmRSS", or the peak "VmHWM"), none where the kernel does not
// tell.
std::optional<int64_t> MemoryKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  // The name must stand at the start of the line. From "VmRSS:   5120 kB" the part after the colon
  // is parsed: stoll skips the leading blanks and stops before the unit, giving 5120.
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1));
  return std::nullopt;
}
// Starts a new peak from now on; false where the kernel cannot.
bool ResetPeakMemory() {
  // On Linux, writing 5 to this file sets the peak resident size back to the current one.
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  // The digit sits in the stream's buffer until the close, so only the state after it tells
  // whether the kernel took the write. A file that could not be opened ends as not good too.
  clear.close();
  return clear.good();
}

// Runs a start over a version file of 512 MiB, once from a folder and once from a zip, and limits
// how far the memory may rise meanwhile. Reading the file whole would exceed that limit eight
// times over.
TEST_F(StartupTest, AHugeVersionFileFailsToLoadWithoutBeingReadWhole) {
  const auto huge = uintmax_t{512} << 20;  // all zeros: sparse on disk, half a megabyte compressed
  const fs::path ver = dir / "huge-ver.txt";
  // resize_file needs an existing file, so an empty one is created first.
  std::ofstream(ver).close();
  fs::resize_file(ver, huge);
  for (bool folder : {true, false}) {
    SCOPED_TRACE(folder ? "a package folder" : "a zip package");
    // Both layouts start without extracted files, so the second cannot pass on scripts that the
    // first one unpacked.
    fs::remove_all(dir / "data");
    std::string package;
    if (folder) {
      const fs::path root = dir / "package-huge";
      // The entries are made without a version, and the huge file is then put in place by hand.
      for (auto& e : Entries("huge", nullptr)) WriteFile(root / e.name, e.data);
      std::ofstream(root / "assets/ver.txt").close();
      fs::resize_file(root / "assets/ver.txt", huge);
      package = root.string();
    } else {
      const fs::path zip = dir / "package-huge.zip";
      testing_support::MakeZip(zip, Entries("huge", nullptr));
      int err = 0;
      // Opens the finished zip again to append the version file.
      zip_t* za = zip_open(zip.c_str(), 0, &err);
      ASSERT_NE(za, nullptr);
      // Length -1 takes the file up to its end. libzip reads the source only in zip_close, so the
      // file must still exist at that point.
      ASSERT_GE(zip_file_add(za, "assets/ver.txt", zip_source_file(za, ver.c_str(), 0, -1), 0), 0);
      ASSERT_EQ(zip_close(za), 0);
      package = zip.string();
    }
    // Taken after the package is built, so that building it does not count towards the start-up's
    // peak.
    const bool peak = ResetPeakMemory();
    const std::optional<int64_t> before = MemoryKb("VmRSS");
    engine::LogCapture log;
    // As on a failed read: the empty version is compared, and the start-up goes on.
    EXPECT_EQ(Start(package), "SETUP_VER= CUR_VERSION= DOWNLOAD_FULL=0 DOWNLOAD_REMOTE=0");
    EXPECT_TRUE(log.Contains("ver.txt is longer than 4096 bytes"));
    EXPECT_TRUE(log.Contains("main ran huge"));
    // Without a peak that can be reset or a first reading there is nothing to compare, and the
    // memory check is left out.
    if (peak && before) {
      // Both values are in KiB, so the limit is 64 MiB above the memory held before the start.
      EXPECT_LT(MemoryKb("VmHWM").value_or(0) - *before, 64 * 1024) << "the start-up's memory peaked";
    }
  }
}

// Starts the same package twice. The first start extracts and must show the notice in some frame;
// the second finds its version recorded and must not show it.
TEST_F(StartupTest, TheNoticeShowsOnlyWhileExtracting) {
  std::string package = MakePackage({"1"});
  for (bool extracting : {true, false}) {
    SCOPED_TRACE(extracting ? "extracting" : "same version");
    engine::Settings::Set("engine.package_path", package);
    auto eng = std::make_unique<engine::Engine>([this] { return now; });
    // Start is not used here, because it adds the client without a notice object.
    engine::GameObject::Create("LuaModule")->AddComponent<host::LuaModule>();
    engine::GameObject* tips = engine::GameObject::Create("tips");
    // Hidden beforehand, so that only the start-up can make it visible.
    tips->SetActive(false);
    // The notice is handed over while the component is being added. Setting it afterwards could be
    // too late, since start-up work begins inside AddComponent.
    auto* client = engine::GameObject::Create("ZVLuaClient")->AddComponent<host::ZVLuaClient>(
        [&](host::ZVLuaClient& c) { c.unzipTips = tips; });
    bool shown = false;
    for (int i = 0; i < 2000 && !client->startupDone(); ++i) {
      now += 0.05;
      eng->RunFrame(0.05);
      // Looked at after each frame and remembered, because the notice is hidden again by the time
      // the loop ends.
      shown = shown || tips->activeSelf();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(shown, extracting);
    EXPECT_FALSE(tips->activeSelf());
    eng->Quit();
  }
}

// No frame is run: the failure is already settled when AddComponent returns, with the start-up
// counted as done and no script state made.
TEST_F(StartupTest, WithoutTheServiceModuleTheStartUpFails) {
  engine::LogCapture log;
  engine::Settings::Set("engine.package_path", MakePackage({"1"}));
  auto eng = std::make_unique<engine::Engine>([this] { return now; });
  auto* client = engine::GameObject::Create("ZVLuaClient")->AddComponent<host::ZVLuaClient>();
  EXPECT_TRUE(client->startupDone());
  EXPECT_EQ(client->state(), nullptr);
  EXPECT_TRUE(log.Contains("the script service module must be created before the script client"));
}

// The start-up still finishes with a state, which Start checks. The log has to give the script's
// path but not its source text, which would appear there if the script ran or if an error quoted
// it.
TEST_F(StartupTest, AMainScriptThatIsNotCodecTextFailsWithItsName) {
  engine::LogCapture log;
  fs::path zip = dir / "plain.zip";
  testing_support::MakeZip(zip, {{"assets/ver.txt", "1", true}, {"assets/sdata/LuaMain.lua", "print('plain source')", true}});
  Start(zip.string());
  EXPECT_FALSE(log.Contains("plain source"));
  EXPECT_TRUE(log.Contains("StreamingContent/sdata/LuaMain.lua"));
}

// dofile and loadfile find and decode scripts as require does: an encoded file runs, a plain one fails
// naming the file.
TEST_F(StartupTest, DofileAndLoadfileReadOnlyCodecText) {
  engine::LogCapture log;
  fs::path zip = dir / "files.zip";
  // dofile is given a path and loadfile a bare module name, and both lead to files in sdata/Lua.
  // They differ on failure: dofile raises an error, hence the pcall, while loadfile returns nil
  // and the message.
  testing_support::MakeZip(zip, {{"assets/ver.txt", "1", true},
                           {"assets/sdata/LuaMain.lua", host::Utils::Encode(R"(
                              print('dofile encoded: ' .. dofile('sdata/Lua/Enc.lua'))
                              print('loadfile encoded: ' .. loadfile('Enc')())
                              local ok, err = pcall(dofile, 'sdata/Lua/Plain.lua')
                              print('dofile plain: ' .. tostring(ok) .. ' ' .. err)
                              local f, err2 = loadfile('Plain')
                              print('loadfile plain: ' .. tostring(f) .. ' ' .. err2)
                            )"), true},
                           {"assets/sdata/Lua/Enc.lua", host::Utils::Encode("return 'decoded'"), true},
                           {"assets/sdata/Lua/Plain.lua", "print('plain source ran') return 'plain'", true}});
  Start(zip.string());
  EXPECT_TRUE(log.Contains("dofile encoded: decoded"));
  EXPECT_TRUE(log.Contains("loadfile encoded: decoded"));
  // Messages name the unpacked file by its full path in the data folder, not by the name the
  // script passed.
  const std::string plain = (dir / "data/StreamingContent/sdata/Lua/Plain.lua").string();
  EXPECT_TRUE(log.Contains("dofile plain: false cannot load script file " + plain));
  EXPECT_TRUE(log.Contains("loadfile plain: nil cannot load script file " + plain));
  EXPECT_FALSE(log.Contains("plain source ran"));
}

}  // namespace
