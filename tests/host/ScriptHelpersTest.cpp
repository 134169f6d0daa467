// Stored preferences, transform setters and the frame-rate overlay, as scripts use them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/DebugScreen.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Transform.h"
#include "tests/support/ComponentFixture.h"

namespace host_test {

using namespace testing_support;

namespace {

using engine::GameObject;
using host::DebugScreen;

class ScriptHelpersTest : public ComponentTest {
 protected:
  // The old engine is destroyed before the new one starts, so a preference read afterwards must
  // have come from storage and not from the memory of the first engine.
  void Restart() {
    engine.reset();
    StartEngine();
  }
};

TEST_F(ScriptHelpersTest, PreferencesSurviveARestartOfTheEngine) {
  std::filesystem::path file = dir / "data" / "prefs.dat";
  ASSERT_EQ(Run(R"(
    PrefsWrap.SetInt('SETUP_VER_N', -7.9)
    PrefsWrap.SetString('SETUP_VER', '1.0.3')
    PrefsWrap.SetFloat('volume', 0.5)
    PrefsWrap.SetString('gone', 'x')
    PrefsWrap.DeleteKey('gone')
  )"), "");
  // The setters and DeleteKey alone leave the disk untouched; the file appears with Save. Checking
  // this first is what gives the check after Save its meaning.
  EXPECT_FALSE(std::filesystem::exists(file));
  ASSERT_EQ(Run("PrefsWrap.Save()"), "");
  EXPECT_TRUE(std::filesystem::exists(file)) << "Save writes at once";
  Restart();
  const EvalCase cases[] = {
      {"PrefsWrap.GetInt('SETUP_VER_N')", "-7"},  // truncated toward zero when stored
      {"PrefsWrap.GetString('SETUP_VER')", "1.0.3"},
      {"PrefsWrap.GetFloat('volume')", "0.5"},
      {"PrefsWrap.HasKey('gone')", "false"},
      {"PrefsWrap.HasKey('SETUP_VER')", "true"},
      // Missing keys, and keys holding another kind, give the default.
      {"PrefsWrap.GetInt('missing')", "0"},
      {"PrefsWrap.GetInt('missing', 5)", "5"},
      {"PrefsWrap.GetInt('SETUP_VER', 5)", "5"},
      {"'[' .. PrefsWrap.GetString('missing') .. ']'", "[]"},
      {"PrefsWrap.GetString('missing', 'dflt')", "dflt"},
      {"PrefsWrap.GetFloat('missing')", "0"},
      {"PrefsWrap.GetFloat('missing', 1.5)", "1.5"},
  };
  ExpectEvals(cases);

  // There is no Save between this call and the restart, so the deletion has to reach storage
  // without one.
  ASSERT_EQ(Run("PrefsWrap.DeleteAll()"), "");
  Restart();
  EXPECT_EQ(Eval("PrefsWrap.HasKey('SETUP_VER')"), "false") << "deleting every key persists too";
}

// Two kinds of message are expected. The getters, which take an optional default, answer every
// mismatch with the same "invalid arguments" text. Calls with a fixed signature are more exact:
// they report a wrong count, or the position and type of the argument that does not fit.
TEST_F(ScriptHelpersTest, PreferenceCallsCheckTheirArguments) {
  const struct {
    const char* call;
    const char* error;
  } cases[] = {
      {"PrefsWrap.GetInt()", "invalid arguments to method: PrefsWrap.GetInt"},
      {"PrefsWrap.GetInt('k', 1, 2)", "invalid arguments to method: PrefsWrap.GetInt"},
      {"PrefsWrap.GetInt('k', 'one')", "invalid arguments to method: PrefsWrap.GetInt"},
      {"PrefsWrap.GetString()", "invalid arguments to method: PrefsWrap.GetString"},
      {"PrefsWrap.GetString('k', 'a', 'b')", "invalid arguments to method: PrefsWrap.GetString"},
      {"PrefsWrap.GetFloat()", "invalid arguments to method: PrefsWrap.GetFloat"},
      {"PrefsWrap.GetFloat('k', 1, 2)", "invalid arguments to method: PrefsWrap.GetFloat"},
      {"PrefsWrap.SetInt('k')", "wrong number of arguments to method: PrefsWrap.SetInt (expected 2, got 1)"},
      {"PrefsWrap.SetInt('k', 'v')", "bad argument #2 to method: PrefsWrap.SetInt (number expected, got string)"},
      {"PrefsWrap.HasKey()", "wrong number of arguments to method: PrefsWrap.HasKey (expected 1, got 0)"},
      {"PrefsWrap.Save(1)", "wrong number of arguments to method: PrefsWrap.Save (expected 0, got 1)"},
  };
  for (auto& c : cases) EXPECT_EQ(RunError(c.call), c.error) << c.call;
}

// Puts a box under a parent that is moved 10 along x and not turned. Local and world positions
// therefore differ by exactly 10 in x, and a setter that wrote the wrong one of the two would show
// up in the values read back.
class TransformSettersTest : public ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    box = GameObject::Create("box", parent->transform());
    SetGlobalObject("go", box);
    SetGlobalObject("tr", box->transform());
    // v prints a vector with three decimals. f turns '-0.000' into '0.000', because rotation
    // arithmetic can leave a tiny negative remainder that would otherwise fail the text comparison
    // with zero.
    ASSERT_EQ(Run(R"(
      local function f(n) local s = string.format('%.3f', n); return s == '-0.000' and '0.000' or s end
      function v(p) return f(p.x) .. ' ' .. f(p.y) .. ' ' .. f(p.z) end
    )"), "");
  }
  // Every case starts here: local origin, turned 90 degrees about y, active.
  void Reset() {
    box->transform()->SetLocalPosition({});
    // This turn makes the box face along +x, so its forward reads 1 0 0. The cases where the
    // forward setter ignores its vector expect exactly that value, which tells an untouched
    // rotation from one reset to the default of 0 0 1.
    box->transform()->SetLocalEulerAngles({0, 90, 0});
    box->SetActive(true);
  }
  GameObject* box = nullptr;
};

// Worked numbers: local x 1 under the parent at 10 gives world x 11, and world x 1 gives local x
// -9. For the forward setter, a z of 0.000001 squares to 1e-12 and is ignored, while 0.001 squares
// to 1e-6 and is used. A vector of length 3 reads back with length 1, since forward is a unit
// vector.
TEST_F(TransformSettersTest, SettersTakeNumbersOrAVector) {
  const struct {
    const char* call;
    const char* read;
    const char* value;
  } cases[] = {
      {"Tolmerin.LuaUtil.SetGoLocalPos(go, 1, 2, 3)", "v(tr.localPosition) .. ' / ' .. v(tr.position)",
       "1.000 2.000 3.000 / 11.000 2.000 3.000"},
      {"Tolmerin.LuaUtil.SetGoLocalPos(tr, 4, 5, 6)", "v(tr.localPosition)", "4.000 5.000 6.000"},
      {"Tolmerin.LuaUtil.SetGoLocalPos(tr, 0, 0, 0)", "v(tr.position)", "10.000 0.000 0.000"},
      {"Tolmerin.LuaUtil.SetGoLocalEuler(go, 0, 45, 0)", "v(tr.localEulerAngles)", "0.000 45.000 0.000"},
      {"Tolmerin.LuaUtil.SetGoLocalEuler(tr, 30, 0, 0)", "v(tr.localEulerAngles)", "30.000 0.000 0.000"},
      {"Tolmerin.LuaUtil.SetTrPos(tr, 1, 2, 3)", "v(tr.position) .. ' / ' .. v(tr.localPosition)",
       "1.000 2.000 3.000 / -9.000 2.000 3.000"},
      {"Tolmerin.LuaUtil.SetTrPosV(tr, { x = 0, y = 0, z = 0 })", "v(tr.position)", "0.000 0.000 0.000"},
      {"Tolmerin.LuaUtil.SetTrEulerV(tr, { x = 0, y = 180, z = 0 })", "v(tr.eulerAngles)", "0.000 180.000 0.000"},
      {"Tolmerin.LuaUtil.SetTrEulerV(tr, { x = 0, y = 0, z = 0 })", "v(tr.eulerAngles)", "0.000 0.000 0.000"},
      {"Tolmerin.LuaUtil.SetActive(go, false)", "go.activeSelf", "false"},
      {"Tolmerin.LuaUtil.SetActive(tr, false)", "go.activeSelf", "false"},
      {"Tolmerin.LuaUtil.SetActive(tr, true)", "go.activeSelf", "true"},
      // Only the forward setter ignores a zero vector: below 1e-10 squared it leaves the rotation.
      {"Tolmerin.LuaUtil.SetTrForwardV(tr, { x = 0, y = 0, z = 0 })", "v(tr.forward)", "1.000 0.000 0.000"},
      {"Tolmerin.LuaUtil.SetTrForwardV(tr, { x = 0, y = 0, z = 0.000001 })", "v(tr.forward)", "1.000 0.000 0.000"},
      {"Tolmerin.LuaUtil.SetTrForwardV(tr, { x = 0, y = 0, z = 0.001 })", "v(tr.forward)", "0.000 0.000 1.000"},
      {"Tolmerin.LuaUtil.SetTrForwardV(tr, { x = 0, y = -3, z = 0 })", "v(tr.forward)", "0.000 -1.000 0.000"},
  };
  for (auto& c : cases) {
    // Without this a case would start from the previous one's position, rotation or active state,
    // and the expected values, such as the unchanged forward, would depend on the order of the
    // table.
    Reset();
    ASSERT_EQ(Run(c.call), "") << c.call;
    EXPECT_EQ(Eval(c.read), c.value) << c.call;
  }
}

// Setters that accept either a GameObject or a Transform answer a mismatch with the general
// "invalid arguments" text; those with a single signature name the count or the argument. Numbers
// are matched strictly: the string '3' is refused, although Lua arithmetic would convert it.
TEST_F(TransformSettersTest, WrongArgumentsAreScriptErrors) {
  GameObject* gone = GameObject::Create("gone");
  SetGlobalObject("gone", gone);
  // The global is set before the object is destroyed, so the script still holds a reference, now
  // to a dead object. That is a different case from passing nil, yet it must end in the same kind
  // of error.
  engine::Object::DestroyImmediate(gone);
  const struct {
    const char* call;
    const char* error;
  } cases[] = {
      {"Tolmerin.LuaUtil.SetGoLocalPos(go, 1, 2)", "invalid arguments to method: Tolmerin.LuaUtil.SetGoLocalPos"},
      {"Tolmerin.LuaUtil.SetGoLocalPos('go', 1, 2, 3)", "invalid arguments to method: Tolmerin.LuaUtil.SetGoLocalPos"},
      {"Tolmerin.LuaUtil.SetGoLocalEuler(tr, 1, 2, '3')",
       "invalid arguments to method: Tolmerin.LuaUtil.SetGoLocalEuler"},
      {"Tolmerin.LuaUtil.SetActive(go)", "invalid arguments to method: Tolmerin.LuaUtil.SetActive"},
      {"Tolmerin.LuaUtil.SetActive(go, 1)", "invalid arguments to method: Tolmerin.LuaUtil.SetActive"},
      {"Tolmerin.LuaUtil.SetTrPos(tr, 1, 2)",
       "wrong number of arguments to method: Tolmerin.LuaUtil.SetTrPos (expected 4, got 3)"},
      {"Tolmerin.LuaUtil.SetTrPos(go, 1, 2, 3)",
       "bad argument #1 to method: Tolmerin.LuaUtil.SetTrPos (Transform expected, got GameObject)"},
      {"Tolmerin.LuaUtil.SetTrForwardV(tr)",
       "wrong number of arguments to method: Tolmerin.LuaUtil.SetTrForwardV (expected 2, got 1)"},
      {"Tolmerin.LuaUtil.SetTrPosV(tr, 3)",
       "bad argument #2 to method: Tolmerin.LuaUtil.SetTrPosV (Vector3 expected, got number)"},
      // nil and destroyed objects pass the type test; the setter refuses them by name.
      {"Tolmerin.LuaUtil.SetGoLocalPos(nil, 1, 2, 3)", "SetGoLocalPos: go is none"},
      {"Tolmerin.LuaUtil.SetActive(gone, true)", "SetActive: go is none"},
      {"Tolmerin.LuaUtil.SetTrEulerV(nil, { x = 0, y = 0, z = 0 })", "SetTrEulerV: tr is none"},
  };
  for (auto& c : cases) EXPECT_EQ(RunError(c.call), c.error) << c.call;
}

class DebugScreenTest : public ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    // The expected label rectangle has its y at 690, which goes with this height of 720, so the
    // test must not depend on a default.
    engine::Settings::Set("engine.screen_height", int64_t{720});
    // The last rate is static and outlives the component, so a value from an earlier test would
    // appear in the first label here.
    DebugScreen::mLastFps = 0;
  }
  void TearDown() override {
    // Settings are shared between tests; left in place, this height would carry over into the ones
    // that run later.
    engine::Settings::Remove("engine.screen_height");
    ComponentTest::TearDown();
  }
  // The overlay's label of the latest frame.
  static engine::Gui::Label Label() {
    auto labels = engine::Gui::labels();
    // A failed EXPECT does not end the function, so the next line must still cope with an empty
    // list, on which back() would be undefined.
    EXPECT_EQ(labels.size(), 1u);
    return labels.empty() ? engine::Gui::Label{} : labels.back();
  }
};

// The shown rate is the frame count divided by the real time of the window, cut to a whole number,
// once at least 1000 ms have passed: 30 frames in 1500 ms give 20, and 3 in 2000 ms give 1.5,
// shown as 1. At 999 ms the window is still open and the old rate stands. The colours are pinned
// close to their limits: 26 is green, 20 and 16 are yellow, 15 is red.
TEST_F(DebugScreenTest, RateAndColourFollowTheFramesOfEachWindow) {
  const engine::Color green{0, 1, 0, 1}, yellow{1, 1, 0, 1}, red{1, 0, 0, 1};
  const struct {
    int frames;      // counted from the frame that opens the window
    double windowMs;  // real time from that frame to the last one
    const char* text;
    engine::Color color;
  } cases[] = {
      {59, 1000, "fps: 59", green},
      {30, 1500, "fps: 20", yellow},
      {15, 1000, "fps: 15", red},
      {26, 1000, "fps: 26", green},
      {16, 1000, "fps: 16", yellow},
      {60, 999, "fps: 0", red},  // the window has not closed
      {1, 0, "fps: 0", red},     // before the first window closes
      {2, 4000, "fps: 0", red},  // half a frame per second truncates to 0
      {3, 2000, "fps: 1", red},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames in " + std::to_string(c.windowMs) + " ms");
    // Cases whose window does not close show the previous rate. Without this reset, the case of 60
    // frames in 999 ms would show the 16 left by the case before it.
    DebugScreen::mLastFps = 0;
    GameObject* go = GameObject::Create("fps");
    go->AddComponent<DebugScreen>();
    Frame(0.001);  // opens the window
    for (int i = 2; i < c.frames; ++i) Frame(0.001);
    // The last frame takes up whatever time remains. For 59 frames in 1000 ms, the first opens the
    // window, 57 frames of 1 ms follow, and this one lasts 0.943 s, which makes 1000 ms in total.
    // A case with one frame ends with the opening frame.
    if (c.frames > 1) Frame(c.windowMs / 1000 - (c.frames - 2) * 0.001);
    engine::Gui::Label label = Label();
    EXPECT_EQ(label.text, c.text);
    EXPECT_EQ(label.color, c.color);
    EXPECT_EQ(label.rect, (engine::Rect{150, 690, 128, 48}));
    EXPECT_EQ(engine::Gui::color(), c.color) << "the colour stays set for later drawing";
    // The overlay has to go before the next case adds its own, because Label() expects exactly one
    // label per frame.
    engine::Object::DestroyImmediate(go);
  }
}

// The first frame opens the window and is counted. The ten frames while disabled add 5 s but no
// count, so after enabling there are 2 frames in 5.001 s, which truncates to 0. Had the skipped
// frames been counted, 12 in the same time would show as 2.
TEST_F(DebugScreenTest, ADisabledOverlayNeitherCountsNorDraws) {
  auto* ds = GameObject::Create("fps")->AddComponent<DebugScreen>();
  Frame(0.5);
  ds->SetEnabled(false);
  for (int i = 0; i < 10; ++i) Frame(0.5);
  EXPECT_TRUE(engine::Gui::labels().empty());
  EXPECT_EQ(ds->mFrameCount, 1);
  ds->SetEnabled(true);
  Frame(0.001);
  EXPECT_EQ(Label().text, "fps: 0") << "the rate counts the frames of the window, not the time away";
}

TEST_F(DebugScreenTest, ScriptSurface) {
  // The brackets make an empty string visible. They also rule out nil, since joining nil to a
  // string is an error in Lua.
  EXPECT_EQ(Eval("'[' .. DebugScreen.GetLogObjName() .. ']'"), "[]");
  GameObject* go = GameObject::Create("fps");
  // The function passed here fills in the name as the component is added, before its first frame.
  auto* ds = go->AddComponent<DebugScreen>([](DebugScreen& d) { d.logObjName = "LogRoot"; });
  EXPECT_EQ(Eval("DebugScreen.instance"), "nil") << "set on its first frame";
  Frame();
  SetGlobalObject("ds", ds);
  // The rows share one instance and run in order. The row that clears DebugScreen.instance comes
  // last, because the name lookups before it need the instance. TickToMilliSec divides by 10000
  // and truncates toward zero, so -15000 gives -1 and not -2, and 9999 gives 0. Its results carry
  // the LL suffix of 64-bit integers, so the largest input keeps all its digits.
  const EvalCase cases[] = {
      {"DebugScreen.instance == ds", "true"},
      {"DebugScreen.GetLogObjName()", "LogRoot"},
      {"(function() ds.logObjName = 'Other'; return DebugScreen.GetLogObjName() end)()", "Other"},
      {"DebugScreen.TickToMilliSec(-15000)", "-1LL"},
      {"DebugScreen.TickToMilliSec(9999)", "0LL"},
      {"DebugScreen.TickToMilliSec(10000)", "1LL"},
      {"DebugScreen.TickToMilliSec(9223372036854775807LL)", "922337203685477LL"},
      {"(function() DebugScreen.instance = nil; return DebugScreen.GetLogObjName() end)()", ""},
  };
  ExpectEvals(cases);

  // The last row cleared the instance. It is set again so that the next check meets a destroyed
  // object and not merely nil.
  ASSERT_EQ(Run("DebugScreen.instance = ds"), "");
  engine::Object::DestroyImmediate(go);
  EXPECT_EQ(Eval("'[' .. DebugScreen.GetLogObjName() .. ']'"), "[]") << "a destroyed instance is absent";
}

}  // namespace
}  // namespace host_test
