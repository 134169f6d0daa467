// Script-table components over a real script state: engine events reaching table functions, binding and
// rebinding, script-made tables, and errors at both boundaries.
#include <gtest/gtest.h>

#include <string>

#include "host/LuaBehaviour.h"
#include "host/LuaComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Physics.h"
#include "platform/script/Binding.h"
#include "tests/support/ComponentFixture.h"

namespace host_test {

using namespace testing_support;

namespace {

using engine::Collider;
using engine::GameObject;
using host::LuaBehaviour;
using host::LuaComponent;

class LuaBehaviourTest : public ComponentTest {
 protected:
  // A bound LuaBehaviour on "self", known to scripts as `comp`, its table as `t`.
  LuaBehaviour* Bound(GameObject* go, const char* table = "recorder('t')") {
    auto* b = go->AddComponent<LuaBehaviour>();
    SetGlobalObject("comp", b);
    EXPECT_EQ(Run(std::string("t = ") + table + "; comp:SetCallback(t)"), "");
    return b;
  }
};

TEST_F(LuaBehaviourTest, EngineEventsReachTheirKeysWithTheTableFirst) {
  GameObject* self = GameObject::Create("self");
  self->SetActive(false);  // so that Awake and OnEnable come after the binding
  self->AddComponent<Collider>([](Collider& c) { c.SetIsTrigger(true); });
  LuaBehaviour* b = Bound(self);
  GameObject* ball = GameObject::Create("ball");
  ball->AddComponent<Collider>();
  ball->transform()->SetPosition({10, 0, 0});
  EXPECT_EQ(Journal(), "");
  EXPECT_EQ(Eval("t.go == comp"), "true");
  EXPECT_EQ(Eval("tostring(t.go)"), "self (LuaBehaviour)");

  const struct {
    const char* event;
    std::function<void()> cause;
    const char* calls;
  } cases[] = {
      {"activation", [&] { self->SetActive(true); }, "Awake(t) OnEnable(t)"},
      {"first frame", [&] { Frame(); }, "Start(t) FixedUpdate(t) Update(t) LateUpdate(t)"},
      {"disabled", [&] { b->SetEnabled(false); }, "OnDisable(t)"},
      {"frame while disabled", [&] { Frame(); }, ""},
      {"enabled", [&] { b->SetEnabled(true); }, "OnEnable(t)"},
      {"pause", [&] { engine->Pause(true); }, "OnApplicationPause(t,true)"},
      {"resume", [&] { engine->Pause(false); }, "OnApplicationPause(t,false)"},
      {"contact begins",
       [&] {
         ball->transform()->SetPosition({0.5f, 0, 0});
         Frame();
       },
       "FixedUpdate(t) OnTriggerEnter(t,ball) Update(t) LateUpdate(t)"},
      {"contact lasts", [&] { Frame(); }, "FixedUpdate(t) OnTriggerStay(t,ball) Update(t) LateUpdate(t)"},
      {"contact ends",
       [&] {
         ball->transform()->SetPosition({10, 0, 0});
         Frame();
       },
       "FixedUpdate(t) OnTriggerExit(t,ball) Update(t) LateUpdate(t)"},
      {"quit", [&] { engine->Quit(); }, "OnApplicationQuit(t) OnDisable(t) OnDestroy(t)"},
  };
  for (auto& c : cases) {
    c.cause();
    EXPECT_EQ(Journal(), c.calls) << c.event;
  }
}

TEST_F(LuaBehaviourTest, ScriptsCallEveryForwarderByName) {
  GameObject* ball = GameObject::Create("ball");
  Collider* col = ball->AddComponent<Collider>();
  Bound(GameObject::Create("self"));
  SetGlobalObject("ballCollider", col);
  Journal();
  const struct {
    const char* call;
    const char* noted;
  } cases[] = {
      {"comp:Awake()", "Awake(t)"},
      {"comp:Start()", "Start(t)"},
      {"comp:OnEnable()", "OnEnable(t)"},
      {"comp:Update()", "Update(t)"},
      {"comp:LateUpdate()", "LateUpdate(t)"},
      {"comp:FixedUpdate()", "FixedUpdate(t)"},
      {"comp:OnDisable()", "OnDisable(t)"},
      {"comp:OnApplicationQuit()", "OnApplicationQuit(t)"},
      {"comp:OnApplicationPause(true)", "OnApplicationPause(t,true)"},
      {"comp:OnTriggerEnter(ballCollider)", "OnTriggerEnter(t,ball)"},
      {"comp:OnTriggerExit(ballCollider)", "OnTriggerExit(t,ball)"},
      {"comp:OnTriggerStay(ballCollider)", "OnTriggerStay(t,ball)"},
      // Only scripts reach these three: physics contacts never do (see the engine-events test).
      {"comp:OnColliderEnter(ballCollider)", "OnColliderEnter(t,ball)"},
      {"comp:OnColliderExit(ballCollider)", "OnColliderExit(t,ball)"},
      {"comp:OnColliderStay(nil)", "OnColliderStay(t,nil)"},
      {"comp:OnDestroy()", "OnDestroy(t)"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Run(c.call), "") << c.call;
    EXPECT_EQ(Journal(), c.noted) << c.call;
  }
  EXPECT_EQ(Eval("comp.luaObj"), "nil") << "OnDestroy releases the table";
  EXPECT_EQ(RunError("comp:OnApplicationPause()"),
            "wrong number of arguments to method: LuaBehaviour.OnApplicationPause (expected 2, got 1)");
}

TEST_F(LuaBehaviourTest, OnlyTheBoundKeysFireAndRebindingReplacesThemAll) {
  GameObject* self = GameObject::Create("self");
  Bound(self, "recorder('t', { 'Update' })");
  Frame();
  EXPECT_EQ(Journal(), "Update(t)");
  EXPECT_EQ(Eval("t.go == comp"), "true");

  ASSERT_EQ(Run("t2 = recorder('t2', { 'LateUpdate', 'FixedUpdate' }); comp:SetCallback(t2)"), "");
  Frame();
  EXPECT_EQ(Journal(), "FixedUpdate(t2) LateUpdate(t2)") << "keys absent from the new table no longer fire";
  EXPECT_EQ(Eval("comp.luaObj == t2"), "true");

  // A key whose value is nil simply leaves its event unforwarded.
  ASSERT_EQ(Run("t3 = recorder('t3', { 'Update' }); t3.LateUpdate = nil; comp:SetCallback(t3)"), "");
  Frame();
  EXPECT_EQ(Journal(), "Update(t3)");
}

TEST_F(LuaBehaviourTest, FunctionsInheritedThroughTheMetatableAreBound) {
  ASSERT_EQ(Run("Class = recorder('t', { 'Update' }); obj = setmetatable({ label = 'obj' }, { __index = Class })"), "");
  Bound(GameObject::Create("self"), "obj");
  Frame();
  EXPECT_EQ(Journal(), "Update(obj)") << "self is the bound instance, not the class table";
  ASSERT_EQ(Run("Class.Update = function() note('late change') end"), "");
  Frame();
  EXPECT_EQ(Journal(), "Update(obj)") << "functions are looked up once, at binding";
}

TEST_F(LuaBehaviourTest, NilUnbindsAndReleasesTheTable) {
  GameObject* self = GameObject::Create("self");
  LuaBehaviour* b = Bound(self);
  Frame();
  Journal();
  ASSERT_EQ(Run("weak.t = t; t = nil; comp:SetCallback(nil); collectgarbage(); collectgarbage()"), "");
  EXPECT_EQ(Eval("weak.t"), "nil") << "the old table is released";
  EXPECT_FALSE(b->luaObj);
  EXPECT_FALSE(b->updateCallback);
  Frame();
  b->OnColliderEnter(nullptr);
  engine->Pause(true);
  EXPECT_EQ(Journal(), "") << "no cached function fires after an unbind";
  EXPECT_TRUE(log.Texts(engine::LogLevel::Exception).empty());
}

TEST_F(LuaBehaviourTest, AWrongValueChangesNothing) {
  GameObject* self = GameObject::Create("self");
  LuaBehaviour* b = Bound(self, "recorder('t', { 'Awake', 'Update', 'LateUpdate', 'OnColliderStay' })");
  const struct {
    const char* name;
    const char* bind;  // the argument of SetCallback
    const char* error;
  } cases[] = {
      {"number instead of a table", "5", "invalid cast: a script table (or nil) was expected, got number"},
      {"text instead of a table", "'t'", "invalid cast: a script table (or nil) was expected, got string"},
      {"first key holds a number", "{ Awake = 1, Update = function() end }",
       "invalid cast: \"Awake\" of the script table holds a number, not a function"},
      {"middle key holds a table", "{ Awake = function() end, Update = {} }",
       "invalid cast: \"Update\" of the script table holds a table, not a function"},
      {"last key holds a boolean", "{ Awake = function() end, LateUpdate = function() end, OnColliderStay = true }",
       "invalid cast: \"OnColliderStay\" of the script table holds a boolean, not a function"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Run(std::string("bad = ") + c.bind), "");
    std::string err = RunError("comp:SetCallback(bad)");
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
    EXPECT_EQ(Eval("comp.luaObj == t"), "true");
    EXPECT_EQ(Eval("type(bad) ~= 'table' or bad.go == nil"), "true") << "\"go\" is not set";
    b->Awake();
    Frame();
    b->OnColliderStay(nullptr);
    EXPECT_EQ(Journal(), "Awake(t) Update(t) LateUpdate(t) OnColliderStay(t,nil)") << "the old binding is whole";
  }
}

TEST_F(LuaBehaviourTest, EngineDrivenErrorsAreLoggedWithTheTracebackAndTheFrameGoesOn) {
  GameObject* self = GameObject::Create("self");
  Bound(self, "recorder('t', { 'LateUpdate' })");
  ASSERT_EQ(Run("function t.Update(self) local x = nil; return x.field end"), "");
  ASSERT_EQ(Run("comp:SetCallback(t)"), "");
  GameObject* other = GameObject::Create("other");
  other->AddComponent<LuaBehaviour>()->SetCallback(Global("t"));
  for (int frame = 0; frame < 2; ++frame) Frame();
  EXPECT_EQ(Journal(), "LateUpdate(t) LateUpdate(t) LateUpdate(t) LateUpdate(t)");
  auto errors = log.Texts(engine::LogLevel::Exception);
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[0].find("attempt to index local 'x'"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("stack traceback:"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("in Update of \"self\""), std::string::npos) << errors[0];

  // Called by a script, the same error reaches the script.
  std::string err = Run("comp:Update()");
  EXPECT_NE(err.find("attempt to index local 'x'"), std::string::npos) << err;
  EXPECT_NE(err.find("stack traceback:"), std::string::npos) << err;
}

TEST_F(LuaBehaviourTest, DestroyingCallsOnDestroyThenReleasesTheTable) {
  GameObject* self = GameObject::Create("self");
  Bound(self, "recorder('t', { 'OnDestroy', 'Update' })");
  ASSERT_EQ(Run("function t.OnDestroy(self) note('OnDestroy go=' .. tostring(self.go ~= nil)) end"), "");
  ASSERT_EQ(Run("comp:SetCallback(t); weak.t = t; t = nil"), "");
  engine::Object::Destroy(self);
  Frame();
  EXPECT_EQ(Journal(), "Update(t) OnDestroy go=true");
  ASSERT_EQ(Run("collectgarbage(); collectgarbage()"), "");
  EXPECT_EQ(Eval("weak.t"), "nil");
  EXPECT_EQ(Eval("tostring(comp)"), "null");
  EXPECT_EQ(RunError("return comp.luaObj"), "attempt to index luaObj on a nil value");
  EXPECT_EQ(RunError("comp:Update()"),
            "bad argument #1 to method: LuaBehaviour.Update (LuaBehaviour expected, got destroyed LuaBehaviour)");
}

// What a derived component (such as the SDK bridge) relies on: scripts calling by name reach overrides.
struct OverridingBehaviour : LuaBehaviour {
  void SetCallback(const script::Ref& lua) override {
    LuaBehaviour::SetCallback(lua);
    if (luaObj) luaObj.Set("derived", luaObj.Get("Update"));
  }
  void Update() override { engine::Log::Info("derived Update"); }
};

TEST_F(LuaBehaviourTest, ScriptCallsDispatchToOverrides) {
  script::Class<OverridingBehaviour>(state, "", "OverridingBehaviour").Base<LuaBehaviour>();
  auto* b = GameObject::Create("self")->AddComponent<OverridingBehaviour>();
  SetGlobalObject("comp", b);
  ASSERT_EQ(Run("t = recorder('t', { 'Update' }); comp:SetCallback(t); comp:Update()"), "");
  EXPECT_EQ(Eval("t.derived == t.Update"), "true");
  EXPECT_EQ(Eval("tostring(t.go)"), "self (OverridingBehaviour)");
  EXPECT_EQ(log.Count("derived Update"), 1u);
  EXPECT_EQ(Journal(), "");
}

TEST_F(LuaBehaviourTest, TheTableFieldIsReadWrite) {
  Bound(GameObject::Create("self"), "recorder('t', { 'Update' })");
  ASSERT_EQ(Run("other = {}; comp.luaObj = other"), "");
  Frame();
  EXPECT_EQ(Journal(), "Update(" + Eval("other") + ")")
      << "a table set directly is passed to the functions bound before";
  EXPECT_EQ(RunError("comp.luaObj = 3"), "bad value for LuaBehaviour.luaObj (table expected, got number)");
}

}  // namespace
}  // namespace host_test
