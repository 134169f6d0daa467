// What the state does against scripts that would hang or crash the host: the nesting bound of host ->
// script -> host calls, the stop of a running script while a quit is pending, and loadfile / dofile
// reading through the state's loader as require does.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "platform/engine/QuitSignal.h"
#include "platform/engine/Settings.h"
#include "platform/script/Binding.h"
#include "platform/script/CallDepth.h"
#include "tests/support/ScriptFixture.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ScriptTest;

// A host function that calls back into the script: the shape of a string finder that reads a string.
struct Relay {
  static int Call(script::Function f, int level) { return f.Invoke<int>(level); }
  static int Depth() { return script::CallDepth::depth(); }
};

class NestingTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    script::Library<Relay>(state, "", "Relay").Func<&Relay::Call>("Call").Func<&Relay::Depth>("Depth");
  }
};

TEST_F(NestingTest, EndlessRecursionThroughTheHostIsAScriptError) {
  // f(n) runs n host calls deep (the chunk is the first).
  const std::string error = RunError("deepest = 0 function f(n) deepest = n return Relay.Call(f, n + 1) end f(1)");
  EXPECT_EQ(error, script::CallDepth::kOverflow);
  EXPECT_EQ(script::CallDepth::depth(), 0);
  // Every level up to the bound ran; the state goes on working.
  EXPECT_EQ(Eval("deepest"), std::to_string(script::CallDepth::kDefaultLimit));
  EXPECT_EQ(Eval("Relay.Call(function(n) return n * 2 end, 21)"), "42");
}

TEST_F(NestingTest, TheErrorCanBeCaughtAndNestingWithinTheBoundWorks) {
  ASSERT_EQ(Run(R"(
    function down(n) if n == 0 then return Relay.Depth() end return Relay.Call(down, n - 1) end
    function endless(n) return Relay.Call(endless, n) end
    ok, err = pcall(endless, 0)
  )"), "");
  EXPECT_EQ(Eval("ok"), "false");
  EXPECT_EQ(Eval("err:match('C stack overflow') ~= nil"), "true");
  // 150 host calls deep, the innermost sees all of them (the test's own chunk is one more).
  EXPECT_EQ(Eval("down(150)"), "151");
}

TEST(NestingSetting, TheBoundComesFromTheSettings) {
  engine::Settings::Set("script.max_host_nesting", int64_t{10});
  {
    script::State s;
    script::Library<Relay>(s, "", "Relay").Func<&Relay::Call>("Call");
    s.DoString("deepest = 0 function f(n) deepest = n return Relay.Call(f, n + 1) end pcall(f, 1)");
    s.DoString("assert(deepest == 10, 'deepest ' .. deepest)");
  }
  engine::Settings::Remove("script.max_host_nesting");
  script::State restored;
  EXPECT_EQ(script::CallDepth::limit(), script::CallDepth::kDefaultLimit);
}

// ---- a pending quit stops running scripts

class InterruptTest : public ScriptTest {
 protected:
  void TearDown() override {
    engine::QuitSignal::Clear();
    ScriptTest::TearDown();
  }
  // Another thread that raises the quit signal after a short while.
  static std::thread QuitSoon() {
    return std::thread([] {
      std::this_thread::sleep_for(50ms);
      engine::QuitSignal::Raise();
    });
  }
  std::string RunUntilQuit(const std::string& code) {
    std::thread quit = QuitSoon();
    std::string error = RunError(code);
    quit.join();
    return error;
  }
};

TEST_F(InterruptTest, ALoopThatNeverYieldsStops) {
  const struct {
    const char* name;
    const char* code;
  } cases[] = {
      {"top-level loop", "while true do end"},
      {"loop with work", "local x = 0 while true do x = x + 1 end"},
      {"loop in a coroutine", "coroutine.wrap(function() while true do end end)()"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string error = RunUntilQuit(c.code);
    EXPECT_NE(error.find("interrupted"), std::string::npos) << error;
    engine::QuitSignal::Clear();
  }
  // Without a pending quit scripts run as before.
  EXPECT_EQ(Eval("(function() local n = 0 for i = 1, 100000 do n = n + 1 end return n end)()"), "100000");
}

TEST_F(InterruptTest, AScriptFunctionCalledByTheHostStops) {
  ASSERT_EQ(Run("function spin() while true do end end"), "");
  script::Function spin(state.Global("spin"));
  std::thread quit = QuitSoon();
  std::string error;
  try {
    spin.Call();
  } catch (const script::Error& e) {
    error = e.what();
  }
  quit.join();
  EXPECT_NE(error.find("interrupted"), std::string::npos) << error;
}

TEST(CompilerSetting, OffUnlessTheSettingsTurnItOn) {
  const struct {
    const char* name;
    std::optional<int64_t> value;
    const char* status;
  } cases[] = {{"default", std::nullopt, "false"}, {"on", 1, "true"}, {"off", 0, "false"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.value)
      engine::Settings::Set("script.jit", *c.value);
    else
      engine::Settings::Remove("script.jit");
    script::State s;
    s.DoString("status = tostring((jit.status()))");
    lua_getglobal(s.L(), "status");
    EXPECT_STREQ(lua_tostring(s.L(), -1), c.status);
    lua_pop(s.L(), 1);
  }
  engine::Settings::Remove("script.jit");
}

// ---- loadfile and dofile

class LoadFileTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    state.SetLoader([this](const std::string& name, std::string& chunk) -> std::optional<std::string> {
      ++reads[name];
      if (name == "unreadable") throw script::Error("cannot load script file unreadable: not codec text");
      auto it = files.find(name);
      if (it == files.end()) return std::nullopt;
      chunk = "@" + name;
      return it->second;
    });
  }
  std::map<std::string, std::string> files = {
      {"two", "return 1, 2"},
      {"args", "return select('#', ...)"},
      {"fails", "error('inside the file')"},
      {"self", "dofile('self')"},
      {"mod", "loaded = (loaded or 0) + 1 return { v = 'mod' }"},
  };
  std::map<std::string, int> reads;
};

TEST_F(LoadFileTest, BothReadThroughTheLoader) {
  const EvalCase cases[] = {
      {"select('#', dofile('two'))", "2"},
      {"select(2, dofile('two'))", "2"},
      {"dofile('args')", "0"},
      {"type(loadfile('two'))", "function"},
      {"select(2, loadfile('two')())", "2"},
      {"loadfile('missing')", "nil"},
      {"select(2, loadfile('missing'))", "cannot find script missing"},
      {"select(2, loadfile('unreadable'))", "cannot load script file unreadable: not codec text"},
      {"select(2, loadfile())", "script name must be a string"},
      {"select(2, pcall(dofile, 'missing'))", "cannot find script missing"},
      {"select(2, pcall(dofile, 'unreadable'))", "cannot load script file unreadable: not codec text"},
      {"select(2, pcall(dofile, 'fails'))", "fails:1: inside the file"},
  };
  ExpectEvals(cases);
  // dofile runs the file each time; require once, through the same loader.
  ASSERT_EQ(Run("dofile('mod') dofile('mod') require('mod') require('mod')"), "");
  EXPECT_EQ(Eval("loaded"), "3");
  EXPECT_EQ(reads["mod"], 3);
}

TEST_F(LoadFileTest, AFileThatRunsItselfEndsInAnError) {
  const std::string error = RunError("dofile('self')");
  EXPECT_NE(error.find("stack overflow"), std::string::npos) << error;
  EXPECT_EQ(Eval("1 + 1"), "2");
}

}  // namespace
