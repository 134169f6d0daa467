// A running engine (hand-driven clock, own data folder) and a main script state with every registration,
// plus a journal that script functions write their calls to.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bindings/Bindings.h"
#include "host/LuaComponent.h"
#include "host/ScriptCallbacks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/script/Host.h"
#include "tests/support/ScriptFixture.h"
#include "tests/support/TempDir.h"

namespace testing_support {

// recorder(label[, keys]): a table labelled `label` with a function under each of `keys` (default: every
// key LuaBehaviour caches); each notes "Key(self,args...)", tables by their label, objects by name.
inline constexpr const char* kRecorder = R"(
  keys = { 'Awake', 'Start', 'Update', 'LateUpdate', 'FixedUpdate', 'OnEnable', 'OnDisable',
           'OnApplicationPause', 'OnApplicationQuit', 'OnDestroy', 'OnTriggerEnter', 'OnTriggerExit',
           'OnTriggerStay', 'OnColliderEnter', 'OnColliderExit', 'OnColliderStay' }
  function describe(v)
    if type(v) == 'userdata' then return v.name end
    if type(v) == 'table' and v.label then return v.label end
    return tostring(v)
  end
  function recorder(label, only)
    local r = { label = label }
    for _, k in ipairs(only or keys) do
      r[k] = function(self, ...)
        local args = { describe(self) }
        for i = 1, select('#', ...) do args[#args + 1] = describe((select(i, ...))) end
        note(k .. '(' .. table.concat(args, ',') .. ')')
      end
    end
    return r
  end
)";

class ComponentTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    engine::Settings::Set("engine.data_path", dir.str() + "/data");
    engine::Settings::Set("engine.package_path", dir.str() + "/package");
    bindings::RegisterAll(state);
    script::SetMainState(&state);
    host::LuaComponent::m_globalCreateFunc = {};
    ASSERT_EQ(Run(R"(
      calls = {}
      function note(s) calls[#calls + 1] = s end
      -- Whether the table is still referenced from the host: after a full collection, weak[k] is nil
      -- once nothing holds it.
      weak = setmetatable({}, { __mode = 'v' })
    )"), "");
    ASSERT_EQ(Run(kRecorder), "");
    StartEngine();
  }
  void TearDown() override {
    engine.reset();
    script::SetMainState(nullptr);
    ScriptTest::TearDown();
  }

  void StartEngine() { engine = std::make_unique<engine::Engine>([this] { return now; }); }
  // One frame of `dt` seconds of frame time and real time.
  void Frame(double dt = 0.02) {
    now += dt;
    engine->RunFrame(dt);
  }
  void Frames(int n, double dt = 0.02) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }

  // The journal's entries, space-separated; clears it.
  std::string Journal() {
    std::string j = Eval("table.concat(calls, ' ')");
    EXPECT_EQ(Run("calls = {}"), "");
    return j;
  }

  script::Ref Global(const char* name) { return state.Global(name); }

  engine::LogCapture log;
  TempDir dir;
  double now = 100;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace testing_support
