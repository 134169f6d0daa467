// Script-facing operations under allocation failure: for each operation and heap, the n-th allocation
// fails, for n = 1, 2, ... until the operation gets through without reaching it. Each failure must reach
// the operation's caller as an out-of-memory error (a script error, or the host's std::bad_alloc where
// the host made the call): no crash, no other text (a C++ exception let into the interpreter would read
// "C++ exception"), nothing of the interpreter's unwinding outside a protected call, the stack as it
// was, and a state that runs the operation afterwards. The sanitizer build checks that nothing leaks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "bindings/Bindings.h"
#include "host/LuaBehaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Settings.h"
#include "platform/script/Convert.h"
#include "platform/script/Host.h"
#include "platform/script/State.h"
#include "tests/support/AllocFailure.h"
#include "tests/support/CodecKey.h"
#include "tests/support/ScriptFixture.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::FailNthAllocation;
using testing_support::Heap;

// One attempt's world: an engine, a state with every registration as the main state, and a script-table
// component known to scripts as `comp`.
struct World {
  World() {
    bindings::RegisterAll(state);
    script::SetMainState(&state);
    behaviour = engine::GameObject::Create("self")->AddComponent<host::LuaBehaviour>();
    state.SetGlobal("comp", script::RefTo(state.Globals(), behaviour));
  }
  ~World() {
    engine.reset();
    script::SetMainState(nullptr);
  }

  double now = 100;
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>([this] { return now += 0.02; });
  script::State state;
  host::LuaBehaviour* behaviour = nullptr;
};

// An operation: `setup` runs first with nothing failing; `prepare` then makes the action (so that the
// test's own allocations come before the failure is armed), which runs with the n-th allocation
// failing; `read` gives its result afterwards.
struct Operation {
  const char* name;
  const char* setup;
  std::function<std::function<void()>(World&)> prepare;
  std::function<std::string(World&)> read;
  const char* result;
};

void PrintTo(const Operation& op, std::ostream* os) { *os << op.name; }

// A script chunk that keeps its value, as text, in the global `out`.
std::function<std::function<void()>(World&)> Script(const char* expr) {
  return [expr](World& w) -> std::function<void()> {
    std::string code = std::string("out = tostring(") + expr + ")";
    return [&w, code] { w.state.DoString(code, "=op"); };
  };
}

std::string Global(World& w, const char* name) { return testing_support::EvalScript(w.state, name); }

const Operation kOperations[] = {
    {"PacketRead",
     R"(P = Yorvu.Quorlin.SocketBase.Packet
        local inner = P.New(5) inner:WriteString('in')
        local w = P.New(4) w:WriteInt(42) w:WriteString('hello') w:WritePacket(P.New(5, inner.data))
        payload = w.data)",
     Script("(function() local r = P.New(9, payload) "
            "return r:ReadInt() .. r:ReadString() .. r:ReadPacket().cmd end)()"),
     [](World& w) { return Global(w, "out"); }, "42hello5"},
    {"ByteBufGrowth", "B = Velmora.Serialization.ByteBuf",
     Script("(function() local b = B.New(2) b:WriteString(('x'):rep(300)) b:WriteVector3({x = 1, y = 2, z = 3}) "
            "b:WriteBytes('\\1\\2\\3') return #b:ReadString() .. b:ReadVector3().z .. #b:ReadBytes() end)()"),
     [](World& w) { return Global(w, "out"); }, "30033"},
    {"CodecDecode", "encoded = Utils.Encode('a line of text, and another')", Script("Utils.Decode(encoded)"),
     [](World& w) { return Global(w, "out"); }, "a line of text, and another"},
    {"ComponentBoundFromAScript", "t = { Update = function(self) end }",
     Script("(function() comp:SetCallback(t) return t.go == comp end)()"),
     [](World& w) { return Global(w, "out"); }, "true"},
    {"TagMarkup", "p = EmojiParser.New() p:addEmojiParser('Smile', 'NoPackage')",
     Script("p:Parse('hi [:Smile] and [b]' .. ('x'):rep(100))"),
     [](World& w) { return Global(w, "out:sub(1, 30)"); }, "hi <img src=''/> and [b]xxxxxx"},
    // Keys crossing as records into a shared host object, which a component then keeps.
    {"CurveHandedToAShake", "shake = GameObject.New('s'):AddComponent('ZVCameraShake')",
     Script("(function() local c = AnimationCurve.New({ { time = 0, value = 1 }, { time = 1, value = 2 } }) "
            "shake:Add(1, 1, 1, ZVCameraShake.CameraShakeTarget.Position, c) return #c.keys .. c:Evaluate(1) end)()"),
     [](World& w) { return Global(w, "out"); }, "22"},
    // The host's own reads and writes of a state, as the looper's start reads the beat tables.
    {"GlobalsReadAndSetByTheHost", "name = ('n'):rep(40)",
     [](World& w) -> std::function<void()> {
       return [&w] { w.state.SetGlobal("copy", w.state.Global("name")); };
     },
     [](World& w) { return Global(w, "copy == name"); }, "true"},
    // An engine object the host hands to scripts.
    {"ObjectHandedToScripts", "",
     [](World& w) -> std::function<void()> {
       engine::GameObject* go = engine::GameObject::Create("handed");
       return [&w, go] { w.state.SetGlobal("handed", script::RefTo(w.state.Globals(), go)); };
     },
     [](World& w) { return Global(w, "handed.name"); }, "handed"},
    // The engine's call of a component: the forwarder lets the failure through to the engine's guard.
    {"ComponentCallIntoItsTable",
     "calls = 0 t = { Update = function(self) calls = calls + 1 last = Utils.Base64Encode(('update'):rep(8)) end } "
     "comp:SetCallback(t)",
     [](World& w) -> std::function<void()> { return [&w] { w.behaviour->Update(); }; },
     [](World& w) { return Global(w, "calls"); }, "1"},
};

bool OutOfMemory(const std::string& error) {
  return error.find("not enough memory") != std::string::npos || error.find("bad_alloc") != std::string::npos;
}

// What an action left: the text of the std::exception it threw ("" when none), or that something else
// came out of it (the interpreter's own unwinding, which must never leave a protected call).
struct Outcome {
  std::string error;
  bool foreign = false;
};

Outcome Act(const std::function<void()>& action, Heap heap, long n, lua_State* L, bool* fired) {
  std::exception_ptr error;
  bool foreign = false;
  {
    FailNthAllocation fail(heap, n, L);
    try {
      action();
    } catch (const std::exception&) {
      error = std::current_exception();
    } catch (...) {
      foreign = true;
    }
    *fired = fail.fired();
  }
  Outcome o;
  o.foreign = foreign;
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      o.error = testing_support::WithoutTraceback(e.what());
    }
  }
  return o;
}

class OutOfMemoryTest : public ::testing::TestWithParam<std::tuple<Operation, Heap>> {
 protected:
  void SetUp() override {
    engine::Settings::Set("engine.data_path", dir.str() + "/data");
    engine::Settings::Set("engine.package_path", dir.str() + "/package");
  }
  void TearDown() override {
    for (const char* k : {"engine.data_path", "engine.package_path"}) engine::Settings::Remove(k);
  }

  testing_support::TempDir dir;
  testing_support::ScopedCodecKey key;
};

TEST_P(OutOfMemoryTest, EveryFailingAllocationIsAScriptError) {
  const auto& [op, heap] = GetParam();
  long failures = 0;
  for (long n = 1;; ++n) {
    SCOPED_TRACE(std::string(testing_support::HeapName(heap)) + ", allocation " + std::to_string(n));
    World w;
    ASSERT_EQ(testing_support::RunScript(w.state, op.setup), "");
    const int top = testing_support::StackHeight(w.state);
    std::function<void()> action = op.prepare(w);
    bool fired = false;
    Outcome o = Act(action, heap, n, w.state.L(), &fired);
    EXPECT_FALSE(o.foreign) << "an interpreter error unwound the host outside any protected call";
    testing_support::ExpectStackHeight(w.state, top);
    if (!fired) {
      // The operation got through without reaching the n-th allocation: the sweep is complete.
      EXPECT_EQ(o.error, "");
      EXPECT_EQ(op.read(w), op.result);
      break;
    }
    if (o.error.empty() && !o.foreign) {
      // The failure was absorbed (the interpreter may give up an optimisation): the result must hold.
      EXPECT_EQ(op.read(w), op.result);
    } else if (!o.foreign) {
      ++failures;
      EXPECT_TRUE(OutOfMemory(o.error)) << o.error;
      // The state is sound: the same operation now succeeds.
      EXPECT_EQ(testing_support::RunScript(w.state, op.setup), "");
      bool again = false;  // n = 0: nothing fails
      EXPECT_EQ(Act(op.prepare(w), heap, 0, w.state.L(), &again).error, "");
      EXPECT_EQ(op.read(w), op.result);
    }
    if (HasFailure()) break;
  }
  EXPECT_GT(failures, 0) << "no allocation of the operation failed";
}

// A reference whose holder the host cannot allocate takes no registry slot: the value stays
// collectable. Both host allocations of the reference are failed in turn.
TEST(ReferenceOutOfMemory, AHolderThatCannotBeMadeKeepsNothingAlive) {
  for (long n = 1; n <= 2; ++n) {
    SCOPED_TRACE("host allocation " + std::to_string(n));
    script::State state;
    lua_State* L = state.L();
    ASSERT_EQ(testing_support::RunScript(state, "weak = setmetatable({}, { __mode = 'v' }) weak[1] = {}"), "");
    const int top = testing_support::StackHeight(state);
    lua_getglobal(L, "weak");
    lua_rawgeti(L, -1, 1);  // held by the stack alone
    bool threw = false, fired = false;
    {
      FailNthAllocation fail(Heap::Host, n);
      try {
        script::Ref::FromStack(L, -1);
      } catch (const std::bad_alloc&) {
        threw = true;
      }
      fired = fail.fired();
    }
    lua_pop(L, 2);
    if (!fired) break;  // the reference needs fewer allocations
    EXPECT_TRUE(threw);
    ASSERT_EQ(testing_support::RunScript(state, "collectgarbage() collectgarbage()"), "");
    EXPECT_EQ(testing_support::EvalScript(state, "weak[1]"), "nil") << "a registry slot keeps the value alive";
    testing_support::ExpectStackHeight(state, top);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Operations, OutOfMemoryTest,
    ::testing::Combine(::testing::ValuesIn(kOperations), ::testing::Values(Heap::Script, Heap::Host)),
    [](const ::testing::TestParamInfo<OutOfMemoryTest::ParamType>& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == Heap::Script ? "_ScriptHeap" : "_HostHeap");
    });

}  // namespace
