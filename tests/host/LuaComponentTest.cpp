// Components that make their own table through the scripts' "createLuaClass".
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/LuaComponent.h"
#include "platform/engine/GameObject.h"
#include "tests/support/ComponentFixture.h"

namespace host_test {

using namespace testing_support;

namespace {

using engine::GameObject;
using host::LuaComponent;

// Classes Hero and Villain record their creation and first calls; any other name gives nil.
constexpr const char* kClasses = R"(
  known = { Hero = true, Villain = true }
  function createLuaClass(comp, name, args)
    note('create ' .. name .. '(' .. args .. ')')
    if not known[name] then return nil end
    local o = recorder(name, { 'Awake', 'OnEnable', 'Start', 'Update' })
    o.comp = comp
    return o
  end
)";

class LuaComponentTest : public ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    ASSERT_EQ(Run(kClasses), "");
  }
  // A component as scene data makes it: its fields set before its creation call.
  static LuaComponent* FromScene(GameObject* go, std::string className, std::string args = "") {
    return go->AddComponent<LuaComponent>([&](LuaComponent& c) {
      c.luaClassName = std::move(className);
      c.args = std::move(args);
    });
  }
  static size_t Count(GameObject* go) { return go->GetComponents<LuaComponent>().size(); }
};

TEST_F(LuaComponentTest, CreationCallsDependOnHowTheComponentIsMade) {
  const struct {
    const char* how;
    std::function<void(GameObject*)> make;
    const char* atCreation;
  } cases[] = {
      {"scene data", [](GameObject* go) { FromScene(go, "Hero", "lvl=3"); },
       "create Hero(lvl=3) Awake(Hero) OnEnable(Hero)"},
      {"AddLuaComponent with args",
       [this](GameObject* go) {
         SetGlobalObject("go", go);
         EXPECT_EQ(Run("made = LuaComponent.AddLuaComponent(go, 'Hero', 'lvl=3')"), "");
       },
       "create Hero(lvl=3)"},
      {"AddLuaComponent without args",
       [this](GameObject* go) {
         SetGlobalObject("go", go);
         EXPECT_EQ(Run("made = LuaComponent.AddLuaComponent(go, 'Hero')"), "");
       },
       "create Hero()"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.how);
    GameObject* go = GameObject::Create(c.how);
    c.make(go);
    EXPECT_EQ(Journal(), c.atCreation);
    Frame();
    EXPECT_EQ(Journal(), "Start(Hero) Update(Hero)");
    auto* comp = go->GetComponent<LuaComponent>();
    SetGlobalObject("comp", comp);
    EXPECT_EQ(Eval("comp:GetLuaClass().go == comp"), "true");
    EXPECT_EQ(Eval("comp:GetLuaClass().comp == comp"), "true") << "createLuaClass gets the component";
    EXPECT_EQ(Eval("made == nil or made == comp:GetLuaClass()"), "true");
    engine::Object::DestroyImmediate(go);
    ASSERT_EQ(Run("made = nil"), "");
  }
}

TEST_F(LuaComponentTest, AClassThatGivesNilIsLoggedAndLeavesTheComponentUnbound) {
  GameObject* go = GameObject::Create("go");
  SetGlobalObject("go", go);
  EXPECT_EQ(Eval("LuaComponent.AddLuaComponent(go, 'Ghost', 'x')"), "nil");
  FromScene(go, "Ghost");
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            (std::vector<std::string>{"create lua component fail; class not found: Ghost",
                                      "create lua component fail; class not found: Ghost"}));
  Frame();
  EXPECT_EQ(Journal(), "create Ghost(x) create Ghost()");
  for (LuaComponent* c : go->GetComponents<LuaComponent>()) EXPECT_FALSE(c->luaObj);

  // An empty class name binds nothing and asks for no class, without an error line.
  log.Clear();
  EXPECT_EQ(Eval("LuaComponent.AddLuaComponent(go, '')"), "nil");
  EXPECT_EQ(Count(go), 3u);
  EXPECT_EQ(Journal(), "");
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(LuaComponentTest, FailedCreationsAreErrorsNamingTheClass) {
  const struct {
    const char* name;
    const char* script;  // what createLuaClass becomes
    const char* error;
  } cases[] = {
      {"no createLuaClass", "createLuaClass = nil",
       "create lua component fail; no script function \"createLuaClass\" to make class: Hero"},
      {"createLuaClass is not a function", "createLuaClass = 'Hero'",
       "create lua component fail; no script function \"createLuaClass\" to make class: Hero"},
      {"a number instead of a table", "function createLuaClass() return 42 end",
       "create lua component fail; \"createLuaClass\" gave a number, not a table, for class: Hero"},
      {"the class raises", "function createLuaClass(c, name) error('cannot build ' .. name) end",
       "cannot build Hero"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    LuaComponent::m_globalCreateFunc = {};
    ASSERT_EQ(Run(c.script), "");
    log.Clear();
    GameObject* go = GameObject::Create("go");
    SetGlobalObject("go", go);

    // Through AddLuaComponent the error reaches the script.
    std::string err = Run("LuaComponent.AddLuaComponent(go, 'Hero')");
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
    EXPECT_NE(err.find("stack traceback:"), std::string::npos) << err;

    // At creation from scene data the engine logs it, and the component stays unbound.
    FromScene(go, "Hero");
    auto errors = log.Texts(engine::LogLevel::Exception);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("in Awake of \"go\""), std::string::npos) << errors[0];
    for (LuaComponent* comp : go->GetComponents<LuaComponent>()) EXPECT_FALSE(comp->luaObj);
    engine::Object::DestroyImmediate(go);
  }
  EXPECT_EQ(RunError("LuaComponent.AddLuaComponent(nil, 'Hero')"), "AddLuaComponent: go is none");
}

TEST_F(LuaComponentTest, TheCreationFunctionIsLookedUpOnceAndLoggedWhenMissing) {
  ASSERT_EQ(Run("real = createLuaClass; createLuaClass = nil"), "");
  GameObject* go = GameObject::Create("go");
  FromScene(go, "Hero");
  EXPECT_TRUE(log.Contains("script function \"createLuaClass\" not found in the main script state"));

  ASSERT_EQ(Run("createLuaClass = real"), "");
  FromScene(go, "Hero");
  ASSERT_EQ(Run("createLuaClass = function() note('replacement') end"), "");
  FromScene(go, "Villain");
  EXPECT_EQ(Journal(), "create Hero() Awake(Hero) OnEnable(Hero) create Villain() Awake(Villain) OnEnable(Villain)")
      << "the function found first serves every later component";
}

TEST_F(LuaComponentTest, GetOrAndLuaComponentReturnsTheFirstMatchOrAddsOne) {
  const struct {
    const char* name;
    std::vector<const char*> existing;  // class names of the components made from scene data
    const char* asked;
    const char* result;  // "existing N": the table of the Nth component; "new"; "nil"
    size_t count;        // components afterwards
    const char* created;  // creation calls made by the call itself
  } cases[] = {
      {"one match", {"Hero"}, "Hero", "existing 1", 1, ""},
      {"two matches: the first wins", {"Villain", "Hero", "Hero"}, "Hero", "existing 2", 3, ""},
      {"no match", {"Hero"}, "Villain", "new", 2, "create Villain()"},
      {"names match exactly", {"Hero"}, "hero", "nil", 2, "create hero()"},
      {"the match has no table", {"Ghost"}, "Ghost", "nil", 1, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create("go");
    for (const char* cls : c.existing) FromScene(go, cls);
    Journal();
    SetGlobalObject("go", go);
    ASSERT_EQ(Run(std::string("got = LuaComponent.GetOrAndLuaComponent(go, '") + c.asked + "')"), "");
    EXPECT_EQ(Journal(), c.created);
    EXPECT_EQ(Count(go), c.count);
    auto comps = go->GetComponents<LuaComponent>();
    std::string result = c.result;
    if (result.starts_with("existing ")) {
      SetGlobalObject("expected", comps[std::stoi(result.substr(9)) - 1]);
      EXPECT_EQ(Eval("got ~= nil and got == expected:GetLuaClass()"), "true");
    } else if (result == "new") {
      SetGlobalObject("expected", comps.back());
      EXPECT_EQ(Eval("got ~= nil and got == expected:GetLuaClass() and expected.args == ''"), "true");
    } else {
      EXPECT_EQ(Eval("got"), "nil");
    }
    engine::Object::DestroyImmediate(go);
  }
}

TEST_F(LuaComponentTest, ScriptSurface) {
  GameObject* go = GameObject::Create("go");
  GameObject* other = GameObject::Create("other");
  LuaComponent* comp = FromScene(go, "Hero", "a");
  SetGlobalObject("comp", comp);
  SetGlobalObject("go", go);
  SetGlobalObject("other", other);
  const EvalCase cases[] = {
      {"comp.luaClassName", "Hero"},
      {"comp.args", "a"},
      {"comp.transform", "nil"},  // the component's own field, which nothing sets
      {"(function() comp.transform = other.transform; return comp.transform == other.transform end)()", "true"},
      {"(function() comp.luaClassName = 'Villain'; comp.args = 'b'; return comp.luaClassName .. comp.args end)()",
       "Villainb"},
      {"comp.gameObject == go", "true"},
      {"comp:GetLuaClass().label", "Hero"},
      {"(function() comp:OnDestroy(); return comp:GetLuaClass() end)()", "nil"},
  };
  ExpectEvals(cases);
  for (const char* call : {"LuaComponent.AddLuaComponent(go)", "LuaComponent.AddLuaComponent(go, 'Hero', '', 1)",
                           "LuaComponent.AddLuaComponent(go, 1, 2)"})
    EXPECT_EQ(RunError(call), "invalid arguments to method: LuaComponent.AddLuaComponent") << call;
  EXPECT_EQ(comp->transformField.Get(), other->transform());
}

TEST_F(LuaComponentTest, AComponentOnAnInactiveObjectBindsWhenTheObjectFirstActivates) {
  GameObject* go = GameObject::Create("go");
  go->SetActive(false);
  FromScene(go, "Hero");
  EXPECT_EQ(Journal(), "");
  go->SetActive(true);
  EXPECT_EQ(Journal(), "create Hero() Awake(Hero) OnEnable(Hero)");
  // One added at run time to an inactive object binds at once; its creation call comes later.
  GameObject* later = GameObject::Create("later");
  later->SetActive(false);
  SetGlobalObject("later", later);
  ASSERT_EQ(Run("LuaComponent.AddLuaComponent(later, 'Villain')"), "");
  later->SetActive(true);
  EXPECT_EQ(Journal(), "create Villain() Awake(Villain) OnEnable(Villain)");
}

}  // namespace
}  // namespace host_test
