// Values of types without a script surface of their own (hidden enumerations and classes, records), the
// vector shape rule of overloads, the delegate factory, and the state's dispose hooks and calling runtime.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/script/Binding.h"
#include "tests/support/ScriptFixture.h"

namespace {

using testing_support::ScriptTest;

// Registers small host types with a script state and checks how their values cross in both
// directions, mostly by evaluating script snippets against the global "h". That global is a Holder
// shared between the test and the script, so a test can write on one side and read on the other.
// Hidden types have values but no table in the script, and records are copied as plain tables. The
// fixture does the registering in SetUp, and tables of cases run in order on one state.
enum class SceneKind { NONE = 0, HOME = 1, GATE = 2, MOVIES = 10 };

struct Node : engine::Object {
  // Level() returns ten times this field, so a script result of 2 or 20 tells the field from the
  // method.
  int level = 1;
  virtual ~Node() = default;
  int Level() const { return level * 10; }
};
struct Bind : Node {};        // hidden, over a registered base
struct Loose : engine::Object {};  // hidden, no registered base

// The name is computed, with updown tested first: {0, 0, 2.5} gives "side", and a curve with
// neither value gives an empty name.
struct Curve {
  float updown = 0, updownoff = 0, leftright = 0;
  std::string name() const { return updown != 0 ? "up" : leftright != 0 ? "side" : ""; }
};

struct Light {
  Node* dir = nullptr;
  // HOME differs from the holder's GATE, so a test can tell a default left in place from a value
  // that was read.
  SceneKind kind = SceneKind::HOME;
  engine::Vector3 at;
};

}  // namespace

namespace script {
// The specialization has to come before the code that binds Curve, or the primary template would
// be used there. Listing the member function name() beside the data members gives scripts a field
// they can only read.
template <>
struct Record<Curve> {
  static constexpr const char* name = "Curve";
  static constexpr auto fields = std::tuple{RecordField<&Curve::updown>("updown"),
                                            RecordField<&Curve::updownoff>("updownoff"),
                                            RecordField<&Curve::leftright>("leftright"),
                                            RecordField<&Curve::name>("name")};
};
// The three fields need three kinds of conversion: an object pointer, a hidden enumeration and a
// vector.
template <>
struct Record<Light> {
  static constexpr const char* name = "Light";
  static constexpr auto fields = std::tuple{RecordField<&Light::dir>("dir"), RecordField<&Light::kind>("kind"),
                                            RecordField<&Light::at>("at")};
};
}  // namespace script

namespace {

using Listener = std::function<void(SceneKind, std::string)>;

struct Holder : std::enable_shared_from_this<Holder> {
  SceneKind kind = SceneKind::GATE;
  std::vector<Curve> curves;
  // Optional so that nil and an empty list stay different: nil leaves it without a value, {} gives
  // it an empty vector.
  std::optional<std::vector<Light>> lights;
  // Plain pointers that own nothing; the fixture keeps the nodes alive, and a test that destroys
  // one has to replace this list.
  std::vector<Node*> binds;
  Loose* loose = nullptr;
  Listener listener;

  Node* First() { return binds.empty() ? nullptr : binds[0]; }
  int LevelOf(Node* n) { return n ? n->level : -1; }
  void Fire(SceneKind k, const std::string& s) {
    if (listener) listener(k, s);
  }
  // The leading "3:" or "2:" tells which overload ran; the components are cut to whole numbers to
  // keep the text short.
  static std::string Text3(const engine::Vector3& v) {
    return "3:" + std::to_string(int(v.x)) + "," + std::to_string(int(v.y)) + "," + std::to_string(int(v.z));
  }
  static std::string Text2(const engine::Vector2& v) {
    return "2:" + std::to_string(int(v.x)) + "," + std::to_string(int(v.y));
  }
  static inline script::Runtime* expected = nullptr;
  // The second condition keeps two null pointers from counting as a match when no runtime is
  // expected.
  static bool Calling() { return script::CallingRuntime() == expected && expected != nullptr; }
  static void Fail() { throw std::runtime_error("fail"); }
};

struct ErrorCase {
  const char* name;
  const char* code;
  const char* error;
};

class BindingExtrasTest : public ScriptTest {
 protected:
  // Registers Node before Bind names it as its base, then builds the objects and publishes the
  // holder as "h". Bind and Loose are registered as hidden, so scripts can hold their values but
  // find no global of that name.
  void SetUp() override {
    ScriptTest::SetUp();
    using namespace script;
    Class<Node>(state, "", "Node").Field<&Node::level>("level").Func<&Node::Level>("Level");
    Class<Bind>::Hidden(state, "", "Bind").Base<Node>();
    Class<Loose>::Hidden(state, "", "Loose");
    HiddenEnum<SceneKind>(state, "Test.Hidden.Holder", "SceneKind")
        .Value("NONE", SceneKind::NONE)
        .Value("HOME", SceneKind::HOME)
        .Value("GATE", SceneKind::GATE)
        .Value("MOVIES", SceneKind::MOVIES);
    // ToString2 carries both vector overloads while Text3 is also bound alone, so choosing by
    // shape can be compared with a single signature. VoidDelegate takes its second argument as
    // optional, with null as the default.
    Class<Holder>(state, "Test.Hidden", "Holder")
        .Field<&Holder::kind>("kind")
        .Field<&Holder::curves>("curves")
        .Field<&Holder::lights>("lights")
        .Field<&Holder::binds>("binds")
        .Field<&Holder::loose>("loose")
        .Field<&Holder::listener>("listener")
        .Func<&Holder::First>("First")
        .Func<&Holder::LevelOf>("LevelOf")
        .Func<&Holder::Fire>("Fire")
        .Func<&Holder::Text3, &Holder::Text2>("ToString2")
        .Func<&Holder::Text3>("Text3")
        .Func<Defaults<&MakeDelegate<void(SceneKind, std::string)>, nullptr>>("VoidDelegate")
        .Func<&Holder::Calling>("Calling")
        .Func<&Holder::Fail>("Fail");

    // b1 keeps the default level 1 and b2 gets 2, so results show which node was reached.
    b1 = std::make_unique<Bind>();
    b1->SetName("b1");
    b2 = std::make_unique<Bind>();
    b2->level = 2;
    l1 = std::make_unique<Loose>();
    l1->SetName("l");
    holder = std::make_shared<Holder>();
    holder->binds = {b1.get(), b2.get()};
    holder->loose = l1.get();
    holder->curves = {Curve{1, 0, 0}, Curve{0, 0, 2.5f}};
    // Pushes the shared pointer itself, so the script and the fixture work on one and the same
    // Holder.
    script::Conv<std::shared_ptr<Holder>>::Push(state.L(), &state.runtime(), holder);
    lua_setglobal(state.L(), "h");
    Holder::expected = &state.runtime();
  }

  std::unique_ptr<Bind> b1, b2;
  std::unique_ptr<Loose> l1;
  std::shared_ptr<Holder> holder;
};

TEST_F(BindingExtrasTest, HiddenEnumerationsCrossWithoutATable) {
  // In the record case the script assigns {{}}, a list with one empty table; the Light made from
  // it keeps its default kind, so HOME comes back and not the holder's GATE.
  const EvalCase cases[] = {
      {"a value prints its name", "h.kind", "GATE"},
      {"values are interned", "h.kind == h.kind", "true"},
      {"its integer", "h.kind:ToInt()", "2"},
      {"no table in its module", "Test.Hidden.Holder.SceneKind", "nil"},
      {"as a record field", "(function() h.lights = {{}} return h.lights[1].kind end)()", "HOME"},
  };
  ExpectEvals(cases);

  holder->kind = SceneKind::MOVIES;
  ASSERT_EQ(Run("saved = h.kind"), "");
  // Overwrites the host's value in between, so MOVIES can only come back from the value the script
  // saved.
  holder->kind = SceneKind::NONE;
  ASSERT_EQ(Run("h.kind = saved"), "");
  EXPECT_EQ(holder->kind, SceneKind::MOVIES);  // round trip
  holder->kind = static_cast<SceneKind>(7);
  EXPECT_EQ(Eval("h.kind"), "7");  // a value without a name prints its number
  // 2 is the integer of GATE, yet a plain number is refused: only values of the enumeration type
  // are accepted.
  EXPECT_EQ(RunError("h.kind = 2"), "bad value for Test.Hidden.Holder.kind (Test.Hidden.Holder.SceneKind expected, got number)");
}

TEST_F(BindingExtrasTest, HiddenClassesKeepIdentityAndTheirBases) {
  // Identity matters here: the same host object has to arrive as the same script value whether it
  // is read from a list or returned by a method, or rawequal would fail.
  const EvalCase cases[] = {
      {"same object, same value", "rawequal(h.binds[1], h:First())", "true"},
      {"its own name", "tostring(h.binds[1])", "b1 (Bind)"},
      {"base field", "h.binds[2].level", "2"},
      {"base method", "h.binds[2]:Level()", "20"},
      {"passes for its base", "h:LevelOf(h.binds[2])", "2"},
      {"no global table", "Bind", "nil"},
      {"engine equality", "h.binds[1] == h:First()", "true"},
      {"without a registered base", "tostring(h.loose)", "l (Loose)"},
      {"without a base, same value", "rawequal(h.loose, h.loose)", "true"},
  };
  ExpectEvals(cases);
  // First() returns a Bind, which does not derive from Loose; the message names the field, the
  // expected type and the one received.
  EXPECT_EQ(RunError("h.loose = h:First()"), "bad value for Test.Hidden.Holder.loose (Loose expected, got Bind)");
  // The script keeps its own reference, which has to notice the destruction below: it then prints
  // as "null", and reading a field raises an error.
  ASSERT_EQ(Run("keep = h:First()"), "");
  b1.reset();
  // Drops the pointer to the node just destroyed before any script reads the list again.
  holder->binds = {b2.get()};
  EXPECT_EQ(Eval("tostring(keep)"), "null");
  EXPECT_EQ(RunError("return keep.level"), "attempt to index level on a nil value");
}

TEST_F(BindingExtrasTest, RecordsCrossAsTablesOfTheirFields) {
  const EvalCase cases[] = {
      {"list length", "#h.curves", "2"},
      {"a field", "h.curves[1].updown", "1"},
      {"another field", "h.curves[2].leftright", "2.5"},
      {"a computed field", "h.curves[2].name", "side"},
      {"an absent list is nil", "h.lights", "nil"},
  };
  ExpectEvals(cases);

  // The name given here is accepted without error and ignored, because that field is computed from
  // the others.
  ASSERT_EQ(Run("h.curves = { {updown = 3, updownoff = 0.5}, {leftright = 1, name = 'not read'} }"), "");
  ASSERT_EQ(holder->curves.size(), 2u);
  EXPECT_EQ(holder->curves[0].updown, 3);
  EXPECT_EQ(holder->curves[0].updownoff, 0.5f);
  EXPECT_EQ(holder->curves[1].updown, 0);  // missing fields keep their defaults
  EXPECT_EQ(holder->curves[1].leftright, 1);

  // The table mixes an object, an enumeration value and a nested table for the vector. GATE is not
  // the default of Light, so finding it shows the field was read.
  ASSERT_EQ(Run("n = h:First(); h.lights = { {dir = n, kind = h.kind, at = {x = 1, y = 2, z = 3}} }"), "");
  ASSERT_TRUE(holder->lights.has_value());
  ASSERT_EQ(holder->lights->size(), 1u);
  EXPECT_EQ((*holder->lights)[0].dir, b1.get());
  EXPECT_EQ((*holder->lights)[0].kind, SceneKind::GATE);
  EXPECT_EQ((*holder->lights)[0].at, (engine::Vector3{1, 2, 3}));
  // The record is a copy, but the object in it is not: it comes back as the very value the script
  // put in.
  EXPECT_EQ(Eval("rawequal(h.lights[1].dir, n)"), "true");
  EXPECT_EQ(Eval("h.lights[1].at.z"), "3");
  ASSERT_EQ(Run("h.lights = nil"), "");
  EXPECT_FALSE(holder->lights.has_value());
  ASSERT_EQ(Run("h.lights = {}"), "");
  ASSERT_TRUE(holder->lights.has_value());
  EXPECT_TRUE(holder->lights->empty());
  EXPECT_EQ(Eval("#h.lights"), "0");

  // A wrong field is reported under the record's name, such as Curve.updown, while a wrong entry
  // or a value that is no list is reported under the holder's field.
  const ErrorCase errors[] = {
      {"a field of the wrong type", "h.curves = { {updown = 'x'} }", "bad value for Curve.updown (number expected, got string)"},
      {"an object field of the wrong type", "h.lights = { {dir = h.loose} }", "bad value for Light.dir (Node expected, got Loose)"},
      {"an entry that is not a table", "h.curves = { 5 }", "bad value for Test.Hidden.Holder.curves (Curve expected, got number)"},
      {"not a list", "h.curves = 5", "bad value for Test.Hidden.Holder.curves (table expected, got number)"},
  };
  for (const auto& c : errors) EXPECT_EQ(RunError(c.code), c.error) << c.name;
}

TEST_F(BindingExtrasTest, VectorOverloadsChooseByTheTableShape) {
  // The type of z decides: a number selects the three-component overload, while a missing z or the
  // string '3' selects the other, although Lua could convert that string.
  const EvalCase cases[] = {
      {"two components", "Test.Hidden.Holder.ToString2({x = 1, y = 2})", "2:1,2"},
      {"a numeric z", "Test.Hidden.Holder.ToString2({x = 1, y = 2, z = 3})", "3:1,2,3"},
      {"a z that is not a number", "Test.Hidden.Holder.ToString2({x = 1, y = 2, z = '3'})", "2:1,2"},
      {"one signature reads a missing z as 0", "Test.Hidden.Holder.Text3({x = 1, y = 2})", "3:1,2,0"},
  };
  ExpectEvals(cases);
  // With several overloads no single expected type can be named, so the error is the general one
  // about the arguments.
  EXPECT_EQ(RunError("Test.Hidden.Holder.ToString2(1)"), "invalid arguments to method: Test.Hidden.Holder.ToString2");
}

TEST_F(BindingExtrasTest, DelegateFactoryPassesTheTableFirst) {
  // The cases run in order and share the globals got and obj as well as h.listener: the one marked
  // "read back" calls the delegate made by the case before it. The nil case first sets got to
  // 'unchanged', so a listener that still ran would show.
  const EvalCase cases[] = {
      {"a plain function", "(function() h.listener = function(k, s) got = tostring(k) .. s end; h:Fire(h.kind, '!'); return got end)()",
       "GATE!"},
      {"reads back as the same function",
       "(function() local f = function() end; h.listener = f; return rawequal(h.listener, f) end)()", "true"},
      {"made with a table",
       "(function() obj = {n = 'o'}; h.listener = Test.Hidden.Holder.VoidDelegate(function(self, k, s) got = self.n .. tostring(k) .. s end, obj); "
       "h:Fire(h.kind, '?'); return got end)()",
       "oGATE?"},
      {"read back, it makes the same call", "(function() h.listener(h.kind, '.'); return got end)()", "oGATE."},
      {"made without a table", "(function() h.listener = Test.Hidden.Holder.VoidDelegate(function(k) got = tostring(k) end); "
                               "h:Fire(h.kind, ''); return got end)()",
       "GATE"},
      {"nil clears it", "(function() h.listener = nil; got = 'unchanged'; h:Fire(h.kind, ''); return got end)()", "unchanged"},
      {"cleared reads nil", "h.listener", "nil"},
  };
  ExpectEvals(cases);
  // A nil function gets past the argument matching and is refused by the factory itself, while 5
  // as the table already fails the matching.
  const ErrorCase errors[] = {
      {"no function", "Test.Hidden.Holder.VoidDelegate(nil)", "Value cannot be null. (Parameter 'func')"},
      {"a self that is not a table", "Test.Hidden.Holder.VoidDelegate(print, 5)",
       "invalid arguments to method: Test.Hidden.Holder.VoidDelegate"},
  };
  for (const auto& c : errors) EXPECT_EQ(RunError(c.code), c.error) << c.name;
  // A host lambda has no script function behind it, so a script reads the field as nil although
  // the host can still call it.
  holder->listener = [](SceneKind, std::string) {};
  EXPECT_EQ(Eval("h.listener"), "nil");  // the host's own delegates do not cross
}

TEST_F(BindingExtrasTest, CallingRuntimeIsSetOnlyDuringScriptCalls) {
  EXPECT_EQ(script::CallingRuntime(), nullptr);
  EXPECT_EQ(Eval("Test.Hidden.Holder.Calling()"), "true");
  // Inside a script function that the host calls back from a binding call, and after a raising call.
  EXPECT_EQ(Eval("(function() h.listener = function() inner = Test.Hidden.Holder.Calling() end; h:Fire(h.kind, ''); return inner end)()"),
            "true");
  // The host function throws during the call; the calling runtime must be cleared on that way out
  // too, as the next check shows.
  EXPECT_NE(Run("Test.Hidden.Holder.Fail()"), "");
  EXPECT_EQ(script::CallingRuntime(), nullptr);
}

TEST_F(BindingExtrasTest, DisposeHooksRunWhileTheStateStillRuns) {
  ASSERT_EQ(Run("function answer() return 42 end"), "");
  // Held from the host side and called by the first hook, so a result of 42 proves that scripts
  // can still run during disposal.
  script::Function answer(state.Global("answer"));
  std::vector<std::string> seen;
  script::Runtime& rt = state.runtime();
  // Declared ahead of the first hook, which captures it by reference: the id is only filled in
  // when the second hook is added, before Dispose reads it.
  int second = 0;
  rt.AddDisposeHook([&] {
    seen.push_back("first:" + std::to_string(answer.Invoke<int>()));
    rt.RemoveDisposeHook(second);
  });
  second = rt.AddDisposeHook([&] { seen.push_back("second"); });
  // The failure has to be logged and must not keep the hooks after it from running.
  rt.AddDisposeHook([] { throw std::runtime_error("hook broke"); });
  int removed = rt.AddDisposeHook([&] { seen.push_back("removed"); });
  rt.AddDisposeHook([&] { seen.push_back("last"); });
  rt.RemoveDisposeHook(removed);

  engine::LogCapture log;
  state.Dispose();
  // Hooks run in the order they were added. "second" is missing because the first hook removed it
  // while disposal was already under way, and "removed" was taken out beforehand.
  EXPECT_EQ(seen, (std::vector<std::string>{"first:42", "last"}));
  EXPECT_TRUE(log.Contains("script state dispose hook failed: hook broke"));
  // Calling a function of a disposed state gives the default value, 0 for int, instead of an
  // error.
  EXPECT_EQ(answer.Invoke<int>(), 0);  // inert afterwards
}

}  // namespace
