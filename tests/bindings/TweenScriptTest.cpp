// Tweener and Tweens as scripts see them, script callbacks that fail, and tweens that must die with the
// script state that owns them.
#include <gtest/gtest.h>

#include <memory>

#include "bindings/Bindings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/script/Binding.h"
#include "platform/tween/Tween.h"
#include "tests/support/ScriptEngineFixture.h"

namespace {

using tween::TweenerPtr;
using tween::Tweens;

// What the script helpers that make tweens look like, for the test: a float from -> to with a step
// function, and one whose step pokes the calling state through its raw pointer, as nothing but a test
// may do, so that a step after the state closed is a use after free.
struct TestTween {
  static TweenerPtr To(std::function<void(float)> fn, float from, float to, double duration) {
    return Tweens::To(from, to, duration, std::move(fn));
  }
  static TweenerPtr Probe(float from, float to, double duration) {
    lua_State* L = script::CallingRuntime()->L();
    return Tweens::To(from, to, duration, [L](float v) {
      lua_pushnumber(L, v);
      lua_setglobal(L, "probed");
    });
  }
};

class TweenScriptTest : public testing_support::ScriptEngineTest {
 protected:
  void SetUp() override {
    ScriptEngineTest::SetUp();
    script::Library<TestTween>(state, "", "TestTween").Func<&TestTween::To>("To").Func<&TestTween::Probe>("Probe");
  }
  TweenerPtr Handle(const char* global) {
    lua_getglobal(state.L(), global);
    TweenerPtr t = script::Conv<TweenerPtr>::Get(state.L(), -1, nullptr);
    lua_pop(state.L(), 1);
    return t;
  }
};

TEST_F(TweenScriptTest, ScriptsChainAndStopTweens) {
  ASSERT_EQ(Run(R"(
    seen = {}
    t = TestTween.To(function(v) seen[#seen + 1] = v end, 0, 1, 1)
    chained = rawequal(t, t:SetId('a'):OnComplete(function() done = true end))
    go = GameObject.New('g')
    u = TestTween.To(function(v) last = v end, 0, 1, 1):SetTarget(go):OnComplete(function() ended = true end)
    w = TestTween.To(function(v) wv = v end, 0, 4, 1)
  )"), "");
  Frames(2);
  const EvalCase cases[] = {
      {"setters return the tween", "chained", "true"},
      {"steps so far", "#seen", "2"},
      {"midpoint of the default ease", "seen[2]", "0.75"},
      {"by id", "Tweens.IsTweening('a')", "true"},
      {"by target", "Tweens.IsTweening(go)", "true"},
      {"nil matches nothing", "Tweens.IsTweening(nil)", "false"},
      {"active", "t:IsActive()", "true"},
      {"kill by id, not completing", "Tweens.Kill('a')", "1"},
      {"killed", "t:IsActive()", "false"},
      {"no completion", "done", "nil"},
      {"killed value stays", "seen[#seen]", "0.75"},
      {"none left of the id", "Tweens.Kill('a')", "0"},
      {"nil kills nothing", "Tweens.Kill(nil)", "0"},
      {"kill by target, completing", "Tweens.Kill(go, true)", "1"},
      {"completed to the end", "last", "1"},
      {"its completion ran", "ended", "true"},
      {"Complete writes the end", "(function() w:Complete() return wv end)()", "4"},
      {"Kill on an ended tween", "(function() w:Kill(true) return w:IsActive() end)()", "false"},
      {"no constructor", "Tweens.New", "nil"},
  };
  ExpectEvals(cases);
  EXPECT_EQ(RunError("Tweens.Kill(1)"), "invalid arguments to method: Tweens.Kill");
  EXPECT_EQ(RunError("t:Kill(1)"), "invalid arguments to method: Tweener.Kill");
  EXPECT_EQ(RunError("t:SetTarget(5)"), "bad argument #2 to method: Tweener.SetTarget (Object expected, got number)");
}

TEST_F(TweenScriptTest, AScriptErrorInACallbackIsLoggedAndItsTweenGone) {
  engine::LogCapture log;
  ASSERT_EQ(Run(R"(
    bad = TestTween.To(function(v) error('bad step') end, 0, 1, 1)
    badEnd = TestTween.To(nil, 0, 1, 0.25):OnComplete(function() error('bad end') end)
    good = TestTween.To(function(v) gv = v end, 0, 1, 1)
  )"), "");
  Frames(2);
  EXPECT_EQ(Eval("bad:IsActive()"), "false");
  EXPECT_EQ(Eval("badEnd:IsActive()"), "false");
  EXPECT_EQ(Eval("good:IsActive()"), "true");
  EXPECT_EQ(Eval("gv"), "0.75");
  EXPECT_EQ(log.Count("tween callback failed: test:2: bad step"), 1u);
  EXPECT_EQ(log.Count("tween callback failed: test:3: bad end"), 1u);
}

TEST_F(TweenScriptTest, AKilledTweenAndItsOwnCallbackAreCollected) {
  // The completion refers back to its tween: the tween must let it go once it ended.
  ASSERT_EQ(Run(R"(
    local t = TestTween.To(nil, 0, 1, 1)
    t:OnComplete(function() return t end)
    cyc = t
  )"), "");
  std::weak_ptr<tween::Tweener> weak = Handle("cyc");
  ASSERT_EQ(Run("cyc:Kill(); cyc = nil"), "");
  Frames(1);
  ASSERT_EQ(Run("collectgarbage(); collectgarbage()"), "");
  EXPECT_TRUE(weak.expired());
}

TEST_F(TweenScriptTest, TweensDieBeforeTheirStateCloses) {
  // A C++ tween given a script completion belongs to the state too; one the state never touched does not.
  float hostValue = 0;
  TweenerPtr hostOwned = Tweens::To(0, 1, 10, [&](float v) { hostValue = v; });
  TweenerPtr adopted = Tweens::To(0, 1, 10, nullptr);
  script::Conv<TweenerPtr>::Push(state.L(), &state.runtime(), adopted);
  lua_setglobal(state.L(), "adopted");
  ASSERT_EQ(Run(R"(
    steps = 0
    t = TestTween.To(function(v) steps = steps + 1 end, 0, 1, 2)
    p = TestTween.Probe(0, 1, 2)
    adopted:OnComplete(function() completed = true end)
  )"), "");
  Frames(1);
  EXPECT_EQ(Eval("steps"), "1");
  EXPECT_EQ(Eval("probed"), "0.234375");
  TweenerPtr t = Handle("t"), p = Handle("p");

  state.Dispose();
  EXPECT_FALSE(t->IsActive());
  EXPECT_FALSE(p->IsActive());
  EXPECT_FALSE(adopted->IsActive());
  EXPECT_TRUE(hostOwned->IsActive());
  Frames(3);  // under ASan, a step of the probe would read the closed state
  EXPECT_GT(hostValue, 0);
}

}  // namespace
