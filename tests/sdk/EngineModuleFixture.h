// What the EngineModule tests set up around the component, whichever Java side they give it: an engine
// whose frames the test runs, the script state with every registration, and a script table `t` whose SDK
// functions record each call as "name|self is t|on the main thread|arg|arg..." for Calls() to take.
// A test sets its bridge current before AddModule; tear-down clears it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bindings/Bindings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Settings.h"
#include "platform/jni/Bridge.h"
#include "sdk/EngineModule.h"
#include "tests/support/ScriptFixture.h"
#include "tests/support/TempDir.h"

namespace sdk_test {

class EngineModuleFixture : public testing_support::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    MainThread() = std::this_thread::get_id();
    engine::Settings::Set("engine.data_path", dir.str() + "/data");
    engine::Settings::Set("engine.package_path", dir.str() + "/package");
    engine_ = std::make_unique<engine::Engine>([this] { return now_; });
    bindings::RegisterAll(state);
    lua_register(state.L(), "onmain", &OnMain);
    ASSERT_EQ(Run(R"(
      calls = {}
      local function rec(name)
        return function(self, ...)
          local parts = { name, tostring(self == t), tostring(onmain()) }
          for i = 1, select('#', ...) do parts[#parts + 1] = tostring((select(i, ...))) end
          calls[#calls + 1] = table.concat(parts, '|')
        end
      end
      t = { OnSdkLoginRet = rec('login'), OnSdkPayRet = rec('pay'), OnSdkSwitchAccount = rec('switch'),
            OnSdkUserLogout = rec('logout'), OnSdkExtraEvent = rec('event') }
    )"),
              "");
  }

  void TearDown() override {
    engine_.reset();
    jni::Bridge::SetCurrent(nullptr);
    engine::Settings::Remove("engine.operating_system");
    ScriptTest::TearDown();
  }

  // The component on the object that the SDK answers to.
  sdk::EngineModule* AddModule() {
    go = engine::GameObject::Create("SdkBridge");
    return go->AddComponent<sdk::EngineModule>();
  }
  void Bind() { ASSERT_EQ(Run("EngineModule.m_instModule:SetCallback(t)"), ""); }

  void Frame() {
    now_ += 0.02;
    engine_->RunFrame(0.02);
  }

  // The calls recorded since the last take.
  std::vector<std::string> Calls() {
    std::vector<std::string> out;
    lua_State* L = state.L();
    lua_getglobal(L, "calls");
    for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); ++i) {
      lua_rawgeti(L, -1, i);
      size_t n;
      const char* s = lua_tolstring(L, -1, &n);
      out.emplace_back(s, n);
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
    EXPECT_EQ(Run("calls = {}"), "");
    return out;
  }

  testing_support::TempDir dir;
  double now_ = 10;
  std::unique_ptr<engine::Engine> engine_;
  engine::GameObject* go = nullptr;

 private:
  static std::thread::id& MainThread() {
    static std::thread::id id;
    return id;
  }
  // onmain(): whether the script runs on the test's main thread.
  static int OnMain(lua_State* L) {
    lua_pushboolean(L, std::this_thread::get_id() == MainThread());
    return 1;
  }
};

}  // namespace sdk_test
