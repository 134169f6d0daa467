// The client component: state creation, script search, the looper, the routine type and the quit path.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/script/Binding.h"
#include "platform/script/Client.h"
#include "platform/script/Host.h"
#include "platform/script/Looper.h"
#include "platform/script/Routines.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScriptFixture.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using testing_support::EvalScript;
using testing_support::WriteFile;

// Exposes the protected steps, and can fail reads for one file name.
class TestClient : public script::Client {
 public:
  std::string failRead;  // a file name whose read throws
 protected:
  std::optional<std::string> ReadScript(const std::string& path) override {
    // The match is on the end of the path, because the client passes in the resolved path and not
    // the script name: "broken.lua" matches ".../lua/broken.lua". The size test comes first so
    // that the subtraction cannot wrap for a path shorter than the name.
    if (!failRead.empty() && path.size() >= failRead.size() &&
        path.compare(path.size() - failRead.size(), failRead.size(), failRead) == 0)
      throw script::Error("cannot decode " + path);
    return script::Client::ReadScript(path);
  }
};

// Adds one to the counter on each resume and never finishes by itself, so the counter tells how
// often the routine ran. The pointer must outlive the routine, which is why callers hand in a
// static.
engine::Routine Steps(int* n) {
  for (;;) {
    ++*n;
    co_await engine::NextFrame();
  }
}

// Tests build their client through MakeClient, which notes the state and its stack height.
// TearDown compares against that note, but only while the same client state is still current, so
// tests that quit or destroy the client skip the check.
class ClientTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Must be set before MakeClient, since the registrations run while the client sets up its
    // state.
    script::SetRegistrations(&Register);
  }
  void TearDown() override {
    // The looper's calls and the script calls of the test leave the client's stack as they found it.
    if (script::Client* c = script::Client::Instance(); c && c->state() == checked_)
      testing_support::ExpectStackHeight(*checked_, checkedTop_);
    // Follows the stack check, which needs a live state to read.
    engine.reset();
    script::SetRegistrations(nullptr);
  }

  static void Register(script::State& s) {
    // Records whether the beat tables were still absent when the registrations ran. The first test
    // reads it back to pin that order.
    s.DoString("registered_before_start = UpdateBeat == nil");
    script::Library<ClientTest>(s, "", "TestHost").Func<&MakeRoutine>("MakeRoutine");
  }
  // Static because Register and MakeRoutine have no fixture object to reach. It therefore keeps
  // its value from one test to the next, and tests that count steps set it to 0 first.
  static inline int routineSteps = 0;
  static std::shared_ptr<script::ScriptRoutine> MakeRoutine() { return script::ScriptRoutine::Wrap(Steps(&routineSteps)); }

  TestClient* MakeClient(std::function<void(TestClient&)> init = {}) {
    auto* go = engine::GameObject::Create("client");
    TestClient* client = go->AddComponent<TestClient>([&](TestClient& c) {
      if (init) init(c);
    });
    checked_ = client->state();
    // The height after setup is the baseline, so TearDown reports only what the test itself left
    // behind.
    checkedTop_ = checked_ ? testing_support::StackHeight(*checked_) : 0;
    return client;
  }

 private:
  script::State* checked_ = nullptr;  // the state of the last client made
  int checkedTop_ = 0;
};

TEST_F(ClientTest, StateHasItsLibrariesPreloadsRegistrationsAndPrint) {
  LogCapture log;
  TestClient* c = MakeClient();
  ASSERT_EQ(script::Client::Instance(), c);
  script::State& s = *c->state();
  EXPECT_EQ(script::MainState(), &s);
  EXPECT_EQ(testing_support::StackHeight(s), 0);
  EXPECT_EQ(EvalScript(s, "registered_before_start"), "true");
  EXPECT_EQ(EvalScript(s, "type(lpeg.match)"), "function");
  // lpeg.match returns the position after the match: four digits matched from position 1 give 5.
  EXPECT_EQ(EvalScript(s, "lpeg.match(lpeg.R('09')^1, '2024x')"), "5");
  EXPECT_EQ(EvalScript(s, "struct.size('>i')"), "4");
  EXPECT_EQ(EvalScript(s, "require('struct') == struct"), "true");
  EXPECT_EQ(EvalScript(s, "type(require('socket.core').gettime)"), "function");
  EXPECT_EQ(EvalScript(s, "type(require('mime.core').b64)"), "function");
  EXPECT_EQ(EvalScript(s, "package.path"), "");
  EXPECT_EQ(EvalScript(s, "type(UpdateBeat) .. type(LateUpdateBeat) .. type(FixedUpdateBeat)"), "tabletabletable");

  s.DoString("print('a', 1, nil, true)");
  EXPECT_EQ(log.Texts(LogLevel::Info).back(), "a\t1\tnil\ttrue");
  // The results of pcall go to globals because EvalScript runs as a separate chunk and could not
  // see locals.
  s.DoString("ok, err = pcall(print, setmetatable({}, {__tostring = function() return {} end}))");
  EXPECT_EQ(EvalScript(s, "ok"), "false");
  EXPECT_NE(EvalScript(s, "err").find("'tostring' must return a string to 'print'"), std::string::npos);
  // A __tostring that raises, or that prints its own value without end, raises through print.
  s.DoString("ok, err = pcall(print, setmetatable({}, {__tostring = function() error('no text') end}))");
  EXPECT_NE(EvalScript(s, "err").find("no text"), std::string::npos);
  // print calls __tostring, which calls print on the same value again. Each round nests another C
  // call until the interpreter raises its own overflow error, which the outer pcall catches.
  s.DoString("t = setmetatable({}, {__tostring = function(self) print(self) return 'x' end}) ok, err = pcall(print, t)");
  EXPECT_EQ(EvalScript(s, "ok"), "false");
  EXPECT_NE(EvalScript(s, "err").find("C stack overflow"), std::string::npos);
}

TEST_F(ClientTest, SearchListRules) {
  TestClient* c = MakeClient();
  // The interpreter's default path moved to the head of the list, then the data folder's platform folder.
  lua_State* fresh = luaL_newstate();
  // A bare interpreter supplies the expected defaults, so the test does not repeat a path list
  // that depends on the build.
  luaL_openlibs(fresh);
  lua_getglobal(fresh, "package");
  lua_getfield(fresh, -1, "path");
  // Copied into a std::string because the pointer belongs to the interpreter, which is closed on
  // the next line.
  std::string defaults = lua_tostring(fresh, -1);
  lua_close(fresh);
  std::vector<std::string> expected;
  // Splits at semicolons and drops empty entries, so "x;;y" gives x and y. The bound is inclusive:
  // after a trailing semicolon start equals the size, substr still accepts that and yields an
  // empty piece, and the loop ends.
  for (size_t start = 0; start <= defaults.size();) {
    size_t semi = defaults.find(';', start);
    std::string e = defaults.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
    if (!e.empty()) expected.push_back(e);
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  expected.push_back(engine::Application::persistentDataPath() + "/Android/Lua/?.lua");
  EXPECT_EQ(c->searchPaths(), expected);

  const std::string root = dir.str();
  struct AddCase {
    const char* name;
    std::string folder;
    std::string error;  // "" when it is added
  };
  const AddCase adds[] = {
      {"relative folder", "scripts/lua", "scripts/lua is not a full path"},
      {"empty", "", " is not a full path"},
      {"absolute folder", root + "/a", ""},
      {"the same folder again, with a trailing slash", root + "/a/", ""},
      {"a second folder", root + "/b", ""},
      {"a pattern", root + "/c/?.txt", ""},
  };
  for (const AddCase& a : adds) {
    SCOPED_TRACE(a.name);
    try {
      c->AddSearchPath(a.folder);
      // Reached only when nothing was thrown, so a case that expects an error fails here if the
      // folder is accepted.
      EXPECT_EQ(a.error, "");
    } catch (const script::Error& e) {
      EXPECT_EQ(e.what(), a.error);
    }
  }
  std::vector<std::string> tail(c->searchPaths().end() - 3, c->searchPaths().end());
  // A plain folder gets "/?.lua" appended, while an entry that already holds a "?" is kept as
  // given. New entries go to the end, in the order they were added.
  EXPECT_EQ(tail, (std::vector<std::string>{root + "/a/?.lua", root + "/b/?.lua", root + "/c/?.txt"}));

  // main.lua exists in both a and b, so only the order of the search list decides which one is
  // found.
  WriteFile(dir / "a/main.lua", "");
  WriteFile(dir / "b/main.lua", "");
  WriteFile(dir / "b/sdata/LuaMain.lua", "");
  WriteFile(dir / "c/note.txt", "");
  // Looking up "x.lua.lua" drops one ending, and the pattern puts it back. Dropping both would
  // look for x.lua, which does not exist.
  WriteFile(dir / "b/x.lua.lua", "");
  struct FindCase {
    const char* name;
    std::string script;
    std::string found;
  };
  const FindCase finds[] = {
      {"first folder wins", "main", root + "/a/main.lua"},
      {"a trailing .lua is dropped", "main.lua", root + "/a/main.lua"},
      {"a path below a folder", "sdata/LuaMain.lua", root + "/b/sdata/LuaMain.lua"},
      {"only one .lua is dropped", "x.lua.lua", root + "/b/x.lua.lua"},
      {"a pattern folder", "note", root + "/c/note.txt"},
      {"absolute names are used as they are", root + "/c/note.txt", root + "/c/note.txt"},
      {"a missing absolute name", root + "/c/none.lua", ""},
      {"no such script", "none", ""},
  };
  for (const FindCase& f : finds) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(c->FindFile(f.script), f.found);
  }
}

TEST_F(ClientTest, RequireReadsThroughTheClientAndReportsReadFailures) {
  TestClient* c = MakeClient([](TestClient& t) { t.failRead = "broken.lua"; });
  c->AddSearchPath(dir.str() + "/lua");
  WriteFile(dir / "lua/mod.lua", "return { answer = 42 }");
  // The file exists and holds valid code, so the failure can come only from the overridden
  // ReadScript.
  WriteFile(dir / "lua/broken.lua", "return 1");
  script::State& s = *c->state();
  EXPECT_EQ(EvalScript(s, "require('mod').answer"), "42");
  s.DoString("ok, err = pcall(require, 'broken')");
  EXPECT_EQ(EvalScript(s, "ok"), "false");
  // The C++ exception thrown while reading arrives in the script as an ordinary error that pcall
  // can catch, with its text kept.
  EXPECT_NE(EvalScript(s, "err").find("cannot decode " + dir.str() + "/lua/broken.lua"), std::string::npos);
  s.DoString("ok, err = pcall(require, 'absent')");
  EXPECT_NE(EvalScript(s, "err").find("no script 'absent' in the search folders"), std::string::npos);
}

TEST_F(ClientTest, LooperCallsTheBeatsEveryFrame) {
  TestClient* c = MakeClient();
  script::State& s = *c->state();
  // A listener added with an owner receives that owner as its first argument, ahead of the step.
  s.DoString(R"(
    calls = {}
    UpdateBeat:Add(function(dt, unscaled) calls[#calls + 1] = 'U' .. dt .. '/' .. unscaled end)
    LateUpdateBeat:Add(function() calls[#calls + 1] = 'L' end)
    local owner = { tag = 'F' }
    FixedUpdateBeat:Add(function(self, step) calls[#calls + 1] = self.tag .. step end, owner)
  )");
  engine::Time::SetTimeScale(0.25);  // two frames make one fixed step
  Frame(0.04);
  // 0.04 s of real time at scale 0.25 is 0.01 s of game time, short of the 0.02 s fixed step, so
  // no F appears yet.
  EXPECT_EQ(EvalScript(s, "table.concat(calls, ' ')"), "U0.01/0.04 L");
  Frame(0.04);
  // The second frame brings game time to 0.02 s. The fixed beat fires once, before that frame's
  // update beat.
  EXPECT_EQ(EvalScript(s, "table.concat(calls, ' ')"), "U0.01/0.04 L F0.02 U0.01/0.04 L");
  ASSERT_NE(c->looper(), nullptr);
  EXPECT_TRUE(c->looper()->running());
}

TEST_F(ClientTest, ABeatKeepsCallingItsListenersPastAFailureAndReportsIt) {
  LogCapture log;
  TestClient* c = MakeClient();
  script::State& s = *c->state();
  s.DoString(R"(
    calls = {}
    local function second() calls[#calls + 1] = 'second' end
    UpdateBeat:Add(function() calls[#calls + 1] = 'first'; error('boom') end)
    UpdateBeat:Add(second)
    UpdateBeat:Add(function() calls[#calls + 1] = 'third'; UpdateBeat:Remove(second) end)
  )");
  Frame();
  EXPECT_EQ(EvalScript(s, "table.concat(calls, ' ')"), "first second third");
  EXPECT_TRUE(log.Contains("UpdateBeat: (string):4: boom\nstack traceback:")) << log.Entries().back().text;
  Frame();  // the looper goes on; the removed listener is gone
  // The list carries over from the first frame. The third listener removed "second" after it had
  // already run, so its absence shows only now.
  EXPECT_EQ(EvalScript(s, "table.concat(calls, ' ')"), "first second third first third");
  EXPECT_EQ(EvalScript(s, "UpdateBeat:Count()"), "2");
}

// A finalizer that raises during the looper's collection step is an error of that step, logged like a
// beat's, not an error with no handler around it.
TEST_F(ClientTest, AFinalizerThatRaisesInTheCollectionStepIsLogged) {
  LogCapture log;
  engine::Settings::Set("script.gc_step_kb", 1 << 20);  // each step finishes a whole cycle
  TestClient* c = MakeClient();
  script::State& s = *c->state();
  // A userdata from newproxy is used because this Lua dialect ignores __gc on plain tables.
  // Clearing p leaves it unreachable for the collection step.
  s.DoString(R"(
    late = 0
    LateUpdateBeat:Add(function() late = late + 1 end)
    local p = newproxy(true)
    getmetatable(p).__gc = function() error('finalizer broke') end
    p = nil
  )");
  Frame();
  // Settings outlive the test, so the large step is taken back at once.
  engine::Settings::Remove("script.gc_step_kb");
  EXPECT_TRUE(log.Contains("finalizer broke\n  in LateUpdate of \"client\"")) << "the error is reported with its text";
  Frame();
  EXPECT_EQ(EvalScript(s, "late"), "2") << "the looper goes on";
  ASSERT_NE(c->looper(), nullptr);
  EXPECT_TRUE(c->looper()->running());
}

TEST_F(ClientTest, RemovingALaterListenerDuringABeatSkipsIt) {
  TestClient* c = MakeClient();
  script::State& s = *c->state();
  // The removed listener has not had its turn yet, so it must not run even in the current frame.
  s.DoString(R"(
    calls = {}
    local function later() calls[#calls + 1] = 'later' end
    UpdateBeat:Add(function() calls[#calls + 1] = 'first'; UpdateBeat:Remove(later) end)
    UpdateBeat:Add(later)
  )");
  Frame();
  EXPECT_EQ(EvalScript(s, "table.concat(calls, ' ')"), "first");
}

TEST_F(ClientTest, ALooperWithoutItsBeatTableFailsAndIsRemoved) {
  LogCapture log;
  TestClient* c = MakeClient();
  script::State& s = *c->state();
  // The table is removed after the client is made but before the first frame, when the looper
  // looks for it. The counter shows that no beat ran before the failure.
  s.DoString("LateUpdateBeat = nil; calls = 0; UpdateBeat:Add(function() calls = calls + 1 end)");
  Frame();
  EXPECT_TRUE(log.Contains("the looper needs the global table LateUpdateBeat"));
  EXPECT_EQ(c->looper(), nullptr);
  Frame();
  EXPECT_EQ(EvalScript(s, "calls"), "0");
}

TEST_F(ClientTest, QuitCallsOnApplicationQuitAndDisposesTheState) {
  LogCapture log;
  TestClient* c = MakeClient();
  script::State& s = *c->state();
  s.DoString("function OnApplicationQuit() print('quit called') end");
  // A reference held by the host outlives the state. After disposal it must report itself dead
  // instead of pointing into a closed interpreter.
  script::Ref kept = s.Global("OnApplicationQuit");
  Frame();
  engine->Quit();
  EXPECT_TRUE(log.Contains("quit called"));
  EXPECT_FALSE(kept.Alive());
  EXPECT_EQ(script::MainState(), nullptr);
  EXPECT_EQ(script::Client::Instance(), nullptr);
}

TEST_F(ClientTest, QuitWithoutTheFunctionOrWithAFailingOneStillDisposes) {
  for (const char* script : {"", "function OnApplicationQuit() error('late failure') end"}) {
    SCOPED_TRACE(script);
    // A new capture for each pass keeps the messages of one script out of the check for the next.
    LogCapture log;
    TestClient* c = MakeClient();
    c->state()->DoString(script);
    // Destroys at once, without waiting for a frame, so the checks below see the result and the
    // next pass can make a new client.
    engine::Object::DestroyImmediate(c->gameObject());
    EXPECT_EQ(script::MainState(), nullptr);
    EXPECT_EQ(script::Client::Instance(), nullptr);
    EXPECT_EQ(log.Contains("late failure"), std::string(script).size() > 0);
  }
}

TEST_F(ClientTest, ScriptsStartHostRoutinesOnce) {
  TestClient* c = MakeClient();
  script::State& s = *c->state();
  routineSteps = 0;
  s.DoString("r = TestHost.MakeRoutine()");
  EXPECT_EQ(EvalScript(s, "r.isDone"), "false");
  s.DoString("r:Start()");
  // Start runs the routine up to its first wait right away, before any frame.
  EXPECT_EQ(routineSteps, 1);
  Frame();
  EXPECT_EQ(routineSteps, 2);
  // pcall takes a bare function, so r is passed explicitly as the self argument.
  s.DoString("ok, err = pcall(r.Start, r)");
  EXPECT_EQ(EvalScript(s, "ok"), "false");
  EXPECT_NE(EvalScript(s, "err").find("was already started"), std::string::npos);
  s.DoString("r:Stop()");
  EXPECT_EQ(EvalScript(s, "r.isDone"), "true");
  Frame();
  // The routine loops without end, so an unchanged count shows that Stop ended it.
  EXPECT_EQ(routineSteps, 2);
}

TEST_F(ClientTest, RoutinesStopWithTheClient) {
  TestClient* c = MakeClient();
  routineSteps = 0;
  c->state()->DoString("r = TestHost.MakeRoutine(); r:Start()");
  engine::Object::DestroyImmediate(c->gameObject());
  Frame();
  // The single step is the one Start ran. The frame after the client is destroyed adds none.
  EXPECT_EQ(routineSteps, 1);
}

}  // namespace
