// The registration rules as scripts see them: counts, overloads, type tests, error texts, nil and
// destroyed objects, enumerations, 64-bit integers, out parameters and references.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

#include "platform/script/Binding.h"
#include "tests/support/ScriptFixture.h"

namespace {

using testing_support::ScriptTest;

// The values leave a gap after On, so tests can tell a named value (5, printed as Auto) from an
// unnamed one (7, printed as its number).
enum class Mode { Off = 0, On = 1, Auto = 5 };

// No constructor is registered for this type, so scripts only meet the instances that a test
// creates and pushes. The host keeps ownership, which lets a test destroy one while a script still
// holds its value.
struct Widget : engine::Object {
  int value = 0;
  std::string label;
  virtual ~Widget() = default;
  virtual std::string Kind() const { return "widget"; }
  int Add(int a, int b) const { return value + a + b; }
  // Returns the address that was already pushed, so comparing w with w:Self() shows whether a
  // second push yields the same script value.
  Widget* Self() { return this; }
  // A null pointer is valid input here. Both nil and a destroyed object arrive as null and give
  // "none", while a live object answers through the virtual Kind.
  static std::string Describe(Widget* w) { return w ? w->Kind() : "none"; }
};

// Adds one override and one field of its own. g:Kind() must reach the override although only
// Widget::Kind is registered, and g.scale must be found although the object is pushed as a Widget.
struct Gadget : Widget {
  std::string Kind() const override { return "gadget"; }
  double scale = 1.5;
};

// Held by shared_ptr and not derived from engine::Object, so it covers the other kind of
// ownership. The enable_shared_from_this base is what lets Same() hand out a pointer that shares
// the existing count.
struct Blob : std::enable_shared_from_this<Blob> {
  int n = 0;
  std::optional<std::string> tag;
  Mode mode = Mode::Off;
  uint64_t big = 0;
  // Shared by all tests in the process and writable from scripts. A test that changes it has to
  // put 3 back, because OverloadsAndConversions expects to read 3.
  static inline int s_count = 3;
  static inline const int s_limit = 9;

  explicit Blob(int v) : n(v) {}
  // Stores the length of the text, so the result shows which constructor ran: New('abc').n is 3,
  // while New(5).n is 5.
  Blob(std::string s) : n(static_cast<int>(s.size())) {}

  // The Pick functions ignore their arguments and return a word naming themselves, so a test reads
  // straight from the result which overload was chosen.
  std::string PickNum(double) { return "number"; }
  std::string PickStr(const std::string&) { return "string"; }
  std::string PickTwo(int, int) { return "two"; }
  std::string PickBlob(Blob*) { return "blob"; }
  // Keeps nil apart from text: an empty optional gives "none". Plain below has no such state, so
  // nil reaches it as an empty string and gives "[]".
  std::string Text(std::optional<std::string> s) { return s ? "[" + *s + "]" : "none"; }
  std::string Plain(const std::string& s) { return "[" + s + "]"; }
  std::string Name(std::string_view s) { return std::string(s); }
  int Count(int x) { return x; }
  int8_t Byte(int8_t x) { return x; }
  uint16_t UShort(uint16_t x) { return x; }
  bool Flag(bool b) { return !b; }
  // Off goes to On and the other values go to Auto, so passing On returns Auto, a result that
  // differs from the argument.
  Mode Next(Mode m) { return m == Mode::Off ? Mode::On : Mode::Auto; }
  uint64_t AddU64(uint64_t a, uint64_t b) { return a + b; }
  int64_t NegI64(int64_t a) { return -a; }
  // The reference parameter comes back to the script as a second result: 8 gives true and 4. For
  // an odd x the function returns before writing to out, and the script then sees false and 0.
  bool TryHalf(int x, int& out) {
    if (x % 2) return false;
    out = x / 2;
    return true;
  }
  void Throw(const std::string& m) { throw std::runtime_error(m); }
  // Range(3) holds 10, 20, 30. The script adds elements 1 and 3 and expects 40, which holds only
  // if the first element lands at index 1. A count of zero or less gives an empty vector.
  std::vector<int> Range(int n) {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(i * 10);
    return v;
  }
  int Sum(const std::vector<int>& v) {
    int s = 0;
    for (int x : v) s += x;
    return s;
  }
  engine::Vector3 Scale(const engine::Vector3& v, float k) { return v * k; }
  // Works from pointer and size, not from a terminator, so a zero byte inside the text survives:
  // 'ab\0c' becomes 'c\0ba'. An empty view gives an empty result, which is how nil ends up with
  // length 0.
  script::Bytes Reverse(script::ByteView b) {
    script::Bytes out(b.data, b.data + b.size);
    std::reverse(out.begin(), out.end());
    return out;
  }
  // An empty reference is answered with "nil" before its state is used, so lua_typename is called
  // only for a reference that holds a value.
  std::string Kind(const script::Ref& r) { return r ? lua_typename(r.L(), r.Type()) : "nil"; }
  // The getter doubles what the setter halves, so a property access can't be mistaken for plain
  // field access: writing 10 stores 5 in n. The halving is integer division, so writing 7 would
  // store 3 and read back as 6.
  int GetN() const { return n * 2; }
  void SetN(int v) { n = v / 2; }
  static std::shared_ptr<Blob> Make3() { return std::make_shared<Blob>(3); }
  // Needs an object already owned by a shared_ptr; otherwise shared_from_this throws
  // std::bad_weak_ptr.
  std::shared_ptr<Blob> Same() { return shared_from_this(); }
  // Keeps a script callback beyond the call that delivered it, and even beyond the script state
  // when the host still holds the Blob.
  std::function<void(int)> saved;
  void Save(std::function<void(int)> f) { saved = std::move(f); }
};

// A host record that crosses as a table {a = ..., b = ...}.
struct Pair {
  double a = 0;
  int32_t b = 0;
};

// The binding features units use instead of writing shims: defaults, not-nil parameters, atomic fields.
struct Extras : std::enable_shared_from_this<Extras> {
  std::atomic<int> hits{0};
  std::atomic<bool> armed{false};
  // Process-wide like Blob::s_count, so the test that turns it on from a script also turns it off
  // again.
  static inline std::atomic<bool> s_on{false};

  // The lower bound is tested first. With the registered defaults 0 and 100, Clamp(150) gives 100;
  // Clamp(-5, -3) replaces only lo and gives -3.
  int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
  // Takes text both as std::string and as string_view, so the literal defaults have to convert to
  // either. Join('a') gives "a-!".
  static std::string Join(const std::string& a, const std::string& sep, std::string_view tail) {
    return a + sep + std::string(tail);
  }
  static std::string Owner(int n, Widget* w, bool loud) {
    std::string s = std::to_string(n) + ":" + (w ? w->Kind() : "none");
    return loud ? s + "!" : s;
  }
  static Mode Keep(Mode m) { return m; }
  // An empty function is tested before the call, but an empty table is passed on as it is, and the
  // script function then receives nil for it.
  static std::string Call(script::Function f, script::Table self) {
    return f ? f.Invoke<std::string>(self) : "no function";
  }
  // The wrapper turns nil away before the body runs, so data is used without a test. An empty
  // string is not nil and gives 0.
  static int Size(script::NotNil<script::ByteView, "data"> data) { return static_cast<int>(data->size); }
  static std::string Name(script::NotNil<std::string, "name"> name) { return *name; }
  // The first star unwraps the not-nil holder and the arrow then follows the pointer inside it,
  // which by then can't be null.
  static std::string Kind(script::NotNil<Widget*, "widget"> w) { return (*w)->Kind(); }
  static int Peer(script::NotNil<std::shared_ptr<Extras>, "peer"> p) { return (*p)->hits; }
  // A not-nil parameter among overloads: nil must reach the null error, not "invalid arguments".
  static std::string Either(int) { return "number"; }
  static std::string EitherText(script::NotNil<std::string, "text">) { return "text"; }
  // Swaps the members across their types, so a is truncated on its way to b: {a = 1.5, b = 2}
  // comes back as {a = 2, b = 1}.
  static Pair Flip(Pair p) { return Pair{static_cast<double>(p.b), static_cast<int32_t>(p.a)}; }
  // Registered twice: as Quarter with a default of 1/4, so Quarter(2) is 0.5, and as Times with an
  // empty list of defaults, where both arguments must be given.
  static float Times(float v, float by) { return v * by; }
};

// Returns the new total, not the amount added, so results depend on earlier calls on the same
// object: from 0, (3, 1) gives 3 and a following (3, 2) gives 9.
int addTwice(Extras& e, int by, int times) { return (e.hits += by * times); }

}  // namespace

namespace script {
// The specialization has to stand before SetUp registers Flip, since registering it instantiates
// the conversion for Pair. That is why the unnamed namespace is closed here and opened again
// below.
template <>
struct Conv<Pair> {
  // Decides only whether the value can be read as a record, not whether its fields fit: {} and {b
  // = true} are accepted, while the number 1 is refused with "Pair expected".
  static bool Is(lua_State* L, int i, Runtime*) { return RecordReader::Is(L, i); }
  // Both fields are read as numbers, and b is then brought to 32 bits with the integer rule. A
  // missing field reads 0, so an empty table gives a pair of zeros.
  static Pair Get(lua_State* L, int i, const MemberInfo* m) {
    RecordReader r(L, i, m, "Pair");
    return Pair{r.Number("a"), ToIntegral<int32_t>(r.Number("b"))};
  }
  // Writes the same keys that Get reads, so a returned table can be passed back in as an argument.
  // A key renamed in one place must be renamed in the other, or the field silently reads 0.
  static void Push(lua_State* L, Runtime*, const Pair& p) { RecordWriter(L, 2).Number("a", p.a).Number("b", p.b); }
};
template <> struct IsValueType<Pair> : std::true_type {};
}  // namespace script

namespace {

// A free function registered through Method takes the object as its first parameter, so scripts
// call it with a colon: w:Tag('!') gives the label followed by "!".
std::string widgetTag(Widget& w, const std::string& s) { return w.label + s; }

// GoogleTest builds a new fixture for each test, so registrations, globals and both widgets start
// fresh. Static members of Blob and Extras do not, and tests must restore those themselves.
class BindingTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    using namespace script;
    // The empty namespace makes Widget a global table. Func takes members and static functions
    // alike, while Method is used for the free function.
    Class<Widget>(state, "", "Widget")
        .Func<&Widget::Add>("Add")
        .Func<&Widget::Kind>("Kind")
        .Func<&Widget::Self>("Self")
        .Func<&Widget::Describe>("Describe")
        .Method<&widgetTag>("Tag")
        .Field<&Widget::value>("value")
        .Field<&Widget::label>("label");
    // Registers only the field it adds. Add, Kind and the rest come from Widget through Base, both
    // on an object (g:Add) and on the class table (Gadget.Add).
    Class<Gadget>(state, "", "Gadget").Base<Widget>().Field<&Gadget::scale>("scale");
    // Registered under Test.Ns.Blob before the class Blob itself. The class registration that
    // follows must therefore extend the existing table; replacing it would lose Mode.
    Enum<Mode>(state, "Test.Ns.Blob", "Mode").Value("Off", Mode::Off).Value("On", Mode::On).Value("Auto", Mode::Auto);
    // The order inside an overload list matters where an argument fits more than one entry or is
    // nil. PickObj lists PickBlob first, so nil selects it and gives "blob", while the number 2
    // doesn't fit it and moves on to PickNum.
    Class<Blob>(state, "Test.Ns", "Blob")
        .New<&Make<Blob, int>, &Make<Blob, std::string>>()
        .Func<&Blob::PickNum, &Blob::PickStr, &Blob::PickTwo>("Pick")
        .Func<&Blob::PickBlob, &Blob::PickNum>("PickObj")
        .Func<&Blob::Text>("Text")
        .Func<&Blob::Plain>("Plain")
        .Func<&Blob::Name>("Name")
        .Func<&Blob::Count>("Count")
        .Func<&Blob::Byte>("Byte")
        .Func<&Blob::UShort>("UShort")
        .Func<&Blob::Flag>("Flag")
        .Func<&Blob::Next>("Next")
        .Func<&Blob::AddU64>("AddU64")
        .Func<&Blob::NegI64>("NegI64")
        .Func<&Blob::TryHalf>("TryHalf")
        .Func<&Blob::Throw>("Throw")
        .Func<&Blob::Range>("Range")
        .Func<&Blob::Sum>("Sum")
        .Func<&Blob::Scale>("Scale")
        .Func<&Blob::Reverse>("Reverse")
        .Func<static_cast<std::string (Blob::*)(const script::Ref&)>(&Blob::Kind)>("Kind")
        .Func<&Blob::Make3>("Make3")
        .Func<&Blob::Same>("Same")
        .Func<&Blob::Save>("Save")
        .Field<&Blob::tag>("tag")
        .Field<&Blob::mode>("mode")
        .Field<&Blob::big>("big")
        .ReadOnly<&Blob::n>("n")
        .Prop<&Blob::GetN, &Blob::SetN>("doubled")
        .StaticField<&Blob::s_count>("count")
        .StaticField<&Blob::s_limit>("limit");
    // A list of defaults fills parameters from the end: the single 1 of addTwice belongs to times,
    // and by stays required. Fraction{1, 4} states 0.25 through two integers.
    Class<Extras>(state, "Test.Ns", "Extras")
        .New<&Make<Extras>>()
        .Func<Defaults<&Extras::Clamp, 0, 100>>("Clamp")
        .Func<Defaults<&Extras::Join, Literal("-"), Literal("!")>>("Join")
        .Func<Defaults<&Extras::Owner, nullptr, false>>("Owner")
        .Func<Defaults<&Extras::Keep, Mode::On>>("Keep")
        .Func<Defaults<&Extras::Call, nullptr, nullptr>>("Call")
        .Method<Defaults<&addTwice, 1>>("AddTwice")
        .Func<Defaults<&Extras::Times, Fraction{1, 4}>>("Quarter")
        .Func<Defaults<&Extras::Times>>("Times")
        .Func<&Extras::Size>("Size")
        .Func<&Extras::Name>("Name")
        .Func<&Extras::Kind>("Kind")
        .Func<&Extras::Peer>("Peer")
        .Func<&Extras::Either, &Extras::EitherText>("Either")
        .Func<&Extras::Flip>("Flip")
        .Field<&Extras::hits>("hits")
        .ReadOnly<&Extras::armed>("armed")
        .StaticField<&Extras::s_on>("on");

    // The widget gets a name and the value 7, while the gadget keeps no name and value 0. That
    // explains later results such as "w1 (Widget)" against " (Gadget)", and g:Add(1, 2) being 3.
    widget = std::make_unique<Widget>();
    widget->SetName("w1");
    widget->value = 7;
    gadget = std::make_unique<Gadget>();
    lua_State* L = state.L();
    state.runtime().PushObject(L, widget.get());
    lua_setglobal(L, "w");
    // The explicit template argument passes the gadget as a Widget pointer. Its real class must
    // then be found from the object itself; without the argument the static type would already be
    // Gadget and the test would prove nothing.
    state.runtime().PushObject<Widget>(L, gadget.get());
    lua_setglobal(L, "g");
  }

  // These are the only owners. Resetting one destroys the object while the globals w and g still
  // hold script values for it, which the tests on destroyed objects rely on.
  std::unique_ptr<Widget> widget;
  std::unique_ptr<Gadget> gadget;
};

// The name is printed when a row fails, and error is the whole expected text, compared for
// equality. RunError gives the message alone; tests that need the traceback use Run.
struct ErrorCase {
  const char* name;
  const char* code;
  const char* error;
};

// Members with several overloads report only "invalid arguments", while a single signature names
// the count or the position. The object counts as argument 1: b:Count(1, 2) is "expected 2, got
// 3", and a bad x is argument #2.
TEST_F(BindingTest, ErrorTexts) {
  const ErrorCase cases[] = {
      {"ctor no overload", "Test.Ns.Blob.New(1, 2, 3)", "invalid arguments to ctor method: Test.Ns.Blob.New"},
      {"ctor type mismatch", "Test.Ns.Blob.New(true)", "invalid arguments to ctor method: Test.Ns.Blob.New"},
      {"method no overload by count", "local b = Test.Ns.Blob.New(1); b:Pick()",
       "invalid arguments to method: Test.Ns.Blob.Pick"},
      {"method no overload by type", "local b = Test.Ns.Blob.New(1); b:Pick(true)",
       "invalid arguments to method: Test.Ns.Blob.Pick"},
      {"single signature count", "local b = Test.Ns.Blob.New(1); b:Count(1, 2)",
       "wrong number of arguments to method: Test.Ns.Blob.Count (expected 2, got 3)"},
      {"single signature type", "local b = Test.Ns.Blob.New(1); b:Count('1')",
       "bad argument #2 to method: Test.Ns.Blob.Count (number expected, got string)"},
      {"number for text", "local b = Test.Ns.Blob.New(1); b:Plain(5)",
       "bad argument #2 to method: Test.Ns.Blob.Plain (string expected, got number)"},
      {"nil for number", "local b = Test.Ns.Blob.New(1); b:Count(nil)",
       "bad argument #2 to method: Test.Ns.Blob.Count (number expected, got nil)"},
      {"nil for boolean", "local b = Test.Ns.Blob.New(1); b:Flag(nil)",
       "bad argument #2 to method: Test.Ns.Blob.Flag (boolean expected, got nil)"},
      {"number for enum", "local b = Test.Ns.Blob.New(1); b:Next(1)",
       "bad argument #2 to method: Test.Ns.Blob.Next (Test.Ns.Blob.Mode expected, got number)"},
      {"wrong self type", "Test.Ns.Blob.Count(w, 1)",
       "bad argument #1 to method: Test.Ns.Blob.Count (Test.Ns.Blob expected, got Widget)"},
      {"nil self", "Test.Ns.Blob.Count(nil, 1)",
       "bad argument #1 to method: Test.Ns.Blob.Count (Test.Ns.Blob expected, got nil)"},
      {"read-only field", "local b = Test.Ns.Blob.New(1); b.n = 3", "Test.Ns.Blob.n is read-only"},
      {"read-only static", "Test.Ns.Blob.limit = 1", "Test.Ns.Blob.limit is read-only"},
      {"unknown field", "local b = Test.Ns.Blob.New(1); b.nope = 3", "Test.Ns.Blob has no field or property nope"},
      {"bad field value", "local b = Test.Ns.Blob.New(1); b.mode = 1",
       "bad value for Test.Ns.Blob.mode (Test.Ns.Blob.Mode expected, got number)"},
      {"assign to method", "local b = Test.Ns.Blob.New(1); b.Count = 3", "cannot assign to method Test.Ns.Blob.Count"},
      {"enum read-only", "Test.Ns.Blob.Mode.On = 3", "enumeration Test.Ns.Blob.Mode is read-only"},
      {"IntToEnum count", "Test.Ns.Blob.Mode.IntToEnum()",
       "wrong number of arguments to method: Test.Ns.Blob.Mode.IntToEnum (expected 1, got 0)"},
  };
  // EXPECT lets the loop go on after a mismatch, so one run shows all the rows that differ.
  for (const auto& c : cases) EXPECT_EQ(RunError(c.code), c.error) << c.name;
}

// Searching backwards from position 0 can match only at the start, so the first check is a test
// for the prefix. The script spans two lines so that "test:2" proves the traceback names the line
// of the failing call.
TEST_F(BindingTest, HostExceptionBecomesScriptErrorWithTraceback) {
  std::string e = Run("local b = Test.Ns.Blob.New(1)\nb:Throw('boom')");
  EXPECT_EQ(e.rfind("boom\nstack traceback:", 0), 0u) << e;
  EXPECT_NE(e.find("test:2"), std::string::npos) << e;
  // The state is still usable afterwards.
  EXPECT_EQ(Eval("Test.Ns.Blob.New(4).n"), "4");
}

// The rows share one global b, and none of them changes it, so their order is free. A number
// outside the target type becomes that type's minimum: 3e10 gives -2147483648 for int, 200 gives
// -128 for int8_t and -1 gives 0 for uint16_t. For TryHalf the script passes a 0 in the place of
// the out parameter.
TEST_F(BindingTest, OverloadsAndConversions) {
  ASSERT_EQ(Run("b = Test.Ns.Blob.New(1)"), "");
  const EvalCase cases[] = {
      {"ctor by number", "Test.Ns.Blob.New(5).n", "5"},
      {"ctor by string", "Test.Ns.Blob.New('abc').n", "3"},
      {"number overload", "b:Pick(1)", "number"},
      {"string overload", "b:Pick('x')", "string"},
      {"two-argument overload", "b:Pick(1, 2)", "two"},
      {"nil takes the first reference overload", "b:PickObj(nil)", "blob"},
      {"number takes the later overload", "b:PickObj(2)", "number"},
      {"object overload", "b:PickObj(b)", "blob"},
      {"nil text gives none", "b:Text(nil)", "none"},
      {"text", "b:Text('hi')", "[hi]"},
      {"nil for plain text is empty", "b:Plain(nil)", "[]"},
      {"string view", "b:Name('abc')", "abc"},
      {"truncates toward zero", "b:Count(3.9)", "3"},
      {"negative truncates toward zero", "b:Count(-3.9)", "-3"},
      {"out of range gives minimum", "b:Count(3e10)", "-2147483648"},
      {"NaN gives minimum", "b:Count(0/0)", "-2147483648"},
      {"byte out of range", "b:Byte(200)", "-128"},
      {"ushort negative", "b:UShort(-1)", "0"},
      {"boolean", "b:Flag(false)", "true"},
      {"enum argument and result", "b:Next(Test.Ns.Blob.Mode.On)", "Auto"},
      {"out parameter", "select('#', b:TryHalf(8, 0))", "2"},
      {"out parameter value", "select(2, b:TryHalf(8, 0))", "4"},
      {"out parameter on failure", "select(2, b:TryHalf(7, 0))", "0"},
      {"array result is 1-based", "b:Range(3)[1] + b:Range(3)[3]", "40"},
      {"array argument", "b:Sum({1, 2, 3})", "6"},
      {"vector table", "b:Scale({x = 1, y = 2, z = 3}, 2).z", "6"},
      {"bytes both ways", "b:Reverse('ab\\0c') == 'c\\0ba'", "true"},
      {"nil bytes", "#b:Reverse(nil)", "0"},
      {"any value", "b:Kind({})", "table"},
      {"any nil", "b:Kind(nil)", "nil"},
      {"property getter", "b.doubled", "2"},
      {"static field", "Test.Ns.Blob.count", "3"},
      {"static const field", "Test.Ns.Blob.limit", "9"},
      {"static function", "Test.Ns.Blob.Make3().n", "3"},
      {"optional field nil", "b.tag", "nil"},
      {"method through dot call", "Test.Ns.Blob.Count(b, 4)", "4"},
  };
  ExpectEvals(cases);
}

// The writes happen in one script and are then checked from both sides. Assigning 10 to doubled
// goes through SetN and leaves n at 5, and 3.7 is truncated to 3 in the int field.
TEST_F(BindingTest, FieldsAndProperties) {
  ASSERT_EQ(Run(R"(
    b = Test.Ns.Blob.New(1)
    b.tag = 'x'; assert(b.tag == 'x'); b.tag = nil; assert(b.tag == nil)
    b.mode = Test.Ns.Blob.Mode.Auto
    b.doubled = 10
    Test.Ns.Blob.count = 11
    w.value = 3.7
    w.label = 'hello'
  )"), "");
  EXPECT_EQ(Eval("b.n"), "5");
  EXPECT_EQ(Eval("b.mode"), "Auto");
  EXPECT_EQ(Blob::s_count, 11);
  EXPECT_EQ(widget->value, 3);
  EXPECT_EQ(widget->label, "hello");
  EXPECT_EQ(Eval("w:Tag('!')"), "hello!");
  // Puts the shared static back for the tests that run later. The checks above use EXPECT, so a
  // mismatch there doesn't skip this line.
  Blob::s_count = 3;
}

// Interning is what makes two separate IntToEnum(7) calls compare equal. Conversion follows the
// rule for int arguments: 7.9 becomes 7, and infinities, NaN and 2^40 become -2147483648.
TEST_F(BindingTest, EnumerationsAreInternedAndConvertWithTheIntegerRule) {
  const EvalCase cases[] = {
      {"named value prints its name", "Test.Ns.Blob.Mode.Auto", "Auto"},
      {"IntToEnum of a named value is that value", "Test.Ns.Blob.Mode.IntToEnum(5) == Test.Ns.Blob.Mode.Auto", "true"},
      {"unnamed value prints its number", "Test.Ns.Blob.Mode.IntToEnum(7)", "7"},
      {"unnamed value keeps its integer", "Test.Ns.Blob.Mode.IntToEnum(7):ToInt()", "7"},
      {"interned", "Test.Ns.Blob.Mode.IntToEnum(7) == Test.Ns.Blob.Mode.IntToEnum(7)", "true"},
      {"truncated", "Test.Ns.Blob.Mode.IntToEnum(7.9):ToInt()", "7"},
      {"infinite gives minimum", "Test.Ns.Blob.Mode.IntToEnum(math.huge):ToInt()", "-2147483648"},
      {"minus infinite gives minimum", "Test.Ns.Blob.Mode.IntToEnum(-math.huge):ToInt()", "-2147483648"},
      {"NaN gives minimum", "Test.Ns.Blob.Mode.IntToEnum(0/0):ToInt()", "-2147483648"},
      {"out of range gives minimum", "Test.Ns.Blob.Mode.IntToEnum(2^40):ToInt()", "-2147483648"},
      {"enum lives in its class table", "type(Test.Ns.Blob.Mode)", "table"},
      {"class table still works", "Test.Ns.Blob.New(2).n", "2"},
  };
  ExpectEvals(cases);
}

// 9007199254740993 is 2^53 + 1, which a double can't hold, so a detour through a Lua number would
// change the last digit. 0x100000000 is 2^32: as an int it must give the minimum, where plain
// truncation of the upper bits would give 0.
TEST_F(BindingTest, SixtyFourBitIntegersAreExact) {
  const EvalCase cases[] = {
      {"unsigned above 2^53", "tostring(Test.Ns.Blob.New(1):AddU64(9007199254740993ULL, 2ULL))", "9007199254740995ULL"},
      {"unsigned top", "tostring(Test.Ns.Blob.New(1):AddU64(18446744073709551614ULL, 1))", "18446744073709551615ULL"},
      {"signed", "tostring(Test.Ns.Blob.New(1):NegI64(-9007199254740993LL))", "9007199254740993LL"},
      {"plain number in", "tostring(Test.Ns.Blob.New(1):NegI64(5))", "-5LL"},
      {"result is a 64-bit value", "type(Test.Ns.Blob.New(1):NegI64(5))", "cdata"},
      {"64-bit into 32-bit", "Test.Ns.Blob.New(1):Count(12LL)", "12"},
      {"64-bit out of 32-bit range", "Test.Ns.Blob.New(1):Count(0x100000000LL)", "-2147483648"},
  };
  ExpectEvals(cases);
  ASSERT_EQ(Run("b = Test.Ns.Blob.New(1); b.big = 18446744073709551615ULL"), "");
  lua_getglobal(state.L(), "b");
  // Reads the object behind the script value so that the field is checked without converting it
  // back. The pointer is borrowed; the global b keeps the object alive after the pop.
  auto* blob = static_cast<Blob*>(script::ToBox(state.L(), -1)->ptr);
  lua_pop(state.L(), 1);
  EXPECT_EQ(blob->big, 18446744073709551615ULL);
  // Other cdata must not pass as a number; only the 64-bit integer kinds convert.
  EXPECT_EQ(RunError("Test.Ns.Blob.New(1):Count(require('ffi').new('int[1]'))"),
            "bad argument #2 to method: Test.Ns.Blob.Count (number expected, got cdata)");
}

// rawequal skips metamethods, so it proves that both sides are one script value and not merely two
// that compare equal. The shared object is checked inside a function because the expression needs
// the same local twice.
TEST_F(BindingTest, ObjectsKeepIdentityTypeAndVirtualDispatch) {
  const EvalCase cases[] = {
      {"same object, same value", "rawequal(w, w:Self())", "true"},
      {"pushed as base, seen as derived", "tostring(g)", " (Gadget)"},
      {"virtual dispatch", "g:Kind()", "gadget"},
      {"inherited method", "g:Add(1, 2)", "3"},
      {"derived field", "g.scale", "1.5"},
      {"inherited through class table", "Gadget.Add(g, 1, 1)", "2"},
      {"static with object argument", "Widget.Describe(g)", "gadget"},
      {"static with nil", "Widget.Describe(nil)", "none"},
      {"engine object text", "tostring(w)", "w1 (Widget)"},
      {"host object text", "tostring(Test.Ns.Blob.New(1))", "Test.Ns.Blob"},
      {"shared object identity", "(function() local b = Test.Ns.Blob.New(1) return rawequal(b, b:Same()) end)()", "true"},
      {"unknown member reads nil", "w.nothing", "nil"},
  };
  ExpectEvals(cases);
}

// One destroyed object is met in several ways: indexing it fails as on nil, using it as self is
// refused with "destroyed Widget", and a nullable parameter receives null. Two different destroyed
// objects compare equal, since both count as none.
TEST_F(BindingTest, DestroyedObjectsReadAsNone) {
  ASSERT_EQ(Run("keep = w; other = g"), "");
  widget.reset();
  gadget.reset();
  EXPECT_EQ(RunError("return keep.value"), "attempt to index value on a nil value");
  EXPECT_EQ(RunError("keep.value = 1"), "attempt to index value on a nil value");
  EXPECT_EQ(RunError("keep:Add(1, 2)"),
            "bad argument #1 to method: Widget.Add (Widget expected, got destroyed Widget)");
  EXPECT_EQ(Eval("Widget.Describe(keep)"), "none");
  EXPECT_EQ(Eval("keep == other"), "true");
  EXPECT_EQ(Eval("tostring(keep)"), "null");
}

TEST_F(BindingTest, EngineEqualityComparesObjects) {
  auto second = std::make_unique<Widget>();
  state.runtime().PushObject(state.L(), second.get());
  lua_setglobal(state.L(), "w2");
  EXPECT_EQ(Eval("w == w2"), "false");
  EXPECT_EQ(Eval("w == w:Self()"), "true");
  // Destroys only w2. A live object must stay unequal to a destroyed one, even though two
  // destroyed ones are equal.
  second.reset();
  EXPECT_EQ(Eval("w == w2"), "false");
}

TEST_F(BindingTest, ScriptFunctionsHandedToTheHostTurnInertOnDispose) {
  ASSERT_EQ(Run("b = Test.Ns.Blob.New(1); seen = 0; b:Save(function(x) seen = seen + x end)"), "");
  lua_getglobal(state.L(), "b");
  // Takes a share in the object, so blob stays valid after the state is disposed below. There is
  // no bound member behind this conversion, hence the null for the member information.
  std::shared_ptr<Blob> blob = script::Conv<std::shared_ptr<Blob>>::Get(state.L(), -1, nullptr);
  lua_pop(state.L(), 1);
  blob->saved(4);
  EXPECT_EQ(Eval("seen"), "4");
  // Replaces the callback with one that always raises an error. The host sees that as
  // script::Error now, and a quiet call after Dispose then shows that the function no longer runs
  // at all.
  ASSERT_EQ(Run("b:Save(function() error('inside') end)"), "");
  EXPECT_THROW(blob->saved(1), script::Error);
  state.Dispose();
  EXPECT_NO_THROW(blob->saved(1));  // inert, not dangling
}

// Invoke accepts a literal and a std::string side by side. A missing key gives a reference of type
// nil, whereas calling a global that doesn't exist throws.
TEST_F(BindingTest, TablesAndFunctionsFromTheHost) {
  ASSERT_EQ(Run("t = { n = 3, f = function(a, b) return a .. b end }"), "");
  script::Table t(state.Global("t"));
  EXPECT_EQ(t.Get("n").Type(), LUA_TNUMBER);
  script::Function f(t.Get("f"));
  EXPECT_EQ(f.Invoke<std::string>("a", std::string("b")), "ab");
  EXPECT_EQ(t.Get("missing").Type(), LUA_TNIL);
  EXPECT_THROW(state.CallGlobal("nothing_here"), script::Error);
}

// The two AddTwice rows share x and must stay in this order: the first brings hits to 3, the
// second adds 3 * 2 and gives 9. A nil that is written out counts as given, so Join('a', nil, nil)
// uses empty texts and not the defaults.
TEST_F(BindingTest, DefaultsFillLeftOutTrailingArguments) {
  ASSERT_EQ(Run("x = Test.Ns.Extras.New()"), "");
  const EvalCase cases[] = {
      {"both defaults", "x:Clamp(150)", "100"},
      {"one default", "x:Clamp(-5, -3)", "-3"},
      {"none left out", "x:Clamp(5, 6, 7)", "6"},
      {"text defaults", "Test.Ns.Extras.Join('a')", "a-!"},
      {"one text default", "Test.Ns.Extras.Join('a', '+')", "a+!"},
      {"nil given is not left out", "Test.Ns.Extras.Join('a', nil, nil)", "a"},
      {"object default is none", "Test.Ns.Extras.Owner(1)", "1:none"},
      {"object given", "Test.Ns.Extras.Owner(2, g)", "2:gadget"},
      {"boolean given", "Test.Ns.Extras.Owner(3, nil, true)", "3:none!"},
      {"enumerator default", "Test.Ns.Extras.Keep()", "On"},
      {"enumerator given", "Test.Ns.Extras.Keep(Test.Ns.Blob.Mode.Auto)", "Auto"},
      {"script values default to none", "Test.Ns.Extras.Call()", "no function"},
      {"function without its table", "Test.Ns.Extras.Call(function(t) return tostring(t) end)", "nil"},
      {"function and table", "Test.Ns.Extras.Call(function(t) return t.k end, {k = 'v'})", "v"},
      {"free function with the object first", "x:AddTwice(3)", "3"},
      {"free function, all given", "x:AddTwice(3, 2)", "9"},
      {"fractional default", "Test.Ns.Extras.Quarter(2)", "0.5"},
      {"no defaults, all given", "Test.Ns.Extras.Times(2, 3)", "6"},
  };
  ExpectEvals(cases);

  // Members with defaults choose like overloads.
  const ErrorCase errors[] = {
      {"too few", "x:Clamp()", "invalid arguments to method: Test.Ns.Extras.Clamp"},
      {"too many", "x:Clamp(1, 2, 3, 4)", "invalid arguments to method: Test.Ns.Extras.Clamp"},
      {"bad type in a given default position", "x:Clamp(1, 'lo')", "invalid arguments to method: Test.Ns.Extras.Clamp"},
      {"bad object", "Test.Ns.Extras.Owner(1, x)", "invalid arguments to method: Test.Ns.Extras.Owner"},
      {"wrong self", "Test.Ns.Extras.Clamp(w, 1)", "invalid arguments to method: Test.Ns.Extras.Clamp"},
      {"no defaults: another count", "Test.Ns.Extras.Times(2)", "invalid arguments to method: Test.Ns.Extras.Times"},
      {"no defaults: a bad type", "Test.Ns.Extras.Times(2, 'x')", "invalid arguments to method: Test.Ns.Extras.Times"},
  };
  for (const auto& c : errors) EXPECT_EQ(RunError(c.code), c.error) << c.name;
}

// A lone constructor still reports "invalid arguments", where a lone method would report a wrong
// count. New(nil) fails because the nil is counted, although the constructor takes nothing.
TEST_F(BindingTest, ConstructorsAlwaysChooseLikeOverloads) {
  const ErrorCase cases[] = {
      {"argument to a constructor of none", "Test.Ns.Extras.New(1)", "invalid arguments to ctor method: Test.Ns.Extras.New"},
      {"nil counts as an argument", "Test.Ns.Extras.New(nil)", "invalid arguments to ctor method: Test.Ns.Extras.New"},
  };
  for (const auto& c : cases) EXPECT_EQ(RunError(c.code), c.error) << c.name;
  EXPECT_EQ(Eval("Test.Ns.Extras.New().hits"), "0");
}

// Keeps three failures apart: a missing argument is a count error, nil is the null error with the
// parameter's name, and another type is the usual type error. hits is set to 4 so that Peer(x) has
// a value to return.
TEST_F(BindingTest, NotNilParametersNameTheParameter) {
  ASSERT_EQ(Run("x = Test.Ns.Extras.New(); x.hits = 4"), "");
  const ErrorCase errors[] = {
      {"nil bytes", "Test.Ns.Extras.Size(nil)", "Value cannot be null. (Parameter 'data')"},
      {"no bytes", "Test.Ns.Extras.Size()", "wrong number of arguments to method: Test.Ns.Extras.Size (expected 1, got 0)"},
      {"nil text", "Test.Ns.Extras.Name(nil)", "Value cannot be null. (Parameter 'name')"},
      {"nil engine object", "Test.Ns.Extras.Kind(nil)", "Value cannot be null. (Parameter 'widget')"},
      {"nil host object", "Test.Ns.Extras.Peer(nil)", "Value cannot be null. (Parameter 'peer')"},
      {"nil among overloads", "Test.Ns.Extras.Either(nil)", "Value cannot be null. (Parameter 'text')"},
      {"wrong type keeps the type error", "Test.Ns.Extras.Size(5)",
       "bad argument #1 to method: Test.Ns.Extras.Size (bytes expected, got number)"},
      {"wrong object keeps the type error", "Test.Ns.Extras.Kind(x)",
       "bad argument #1 to method: Test.Ns.Extras.Kind (Widget expected, got Test.Ns.Extras)"},
  };
  for (const auto& c : errors) EXPECT_EQ(RunError(c.code), c.error) << c.name;
  const EvalCase cases[] = {
      {"empty bytes are bytes", "Test.Ns.Extras.Size('')", "0"},
      {"bytes", "Test.Ns.Extras.Size('a\\0b')", "3"},
      {"text", "Test.Ns.Extras.Name('n')", "n"},
      {"engine object", "Test.Ns.Extras.Kind(g)", "gadget"},
      {"host object", "Test.Ns.Extras.Peer(x)", "4"},
      {"overload by number", "Test.Ns.Extras.Either(1)", "number"},
  };
  ExpectEvals(cases);

  // Like other host argument errors it carries a traceback; a destroyed object is none.
  std::string e = Run("Test.Ns.Extras.Name(nil)");
  EXPECT_EQ(e.rfind("Value cannot be null. (Parameter 'name')\nstack traceback:", 0), 0u) << e;
  ASSERT_EQ(Run("keep = g"), "");
  // The global keep still holds the value, but its object is gone, so the not-nil parameter must
  // refuse it with the same text as for nil.
  gadget.reset();
  EXPECT_EQ(RunError("Test.Ns.Extras.Kind(keep)"), "Value cannot be null. (Parameter 'widget')");
}

TEST_F(BindingTest, AtomicFieldsReadAndWriteTheirValue) {
  ASSERT_EQ(Run("x = Test.Ns.Extras.New(); x.hits = 7.9; Test.Ns.Extras.on = true"), "");
  EXPECT_EQ(Eval("x.hits"), "7");
  EXPECT_EQ(Eval("x.armed"), "false");
  EXPECT_EQ(Eval("Test.Ns.Extras.on"), "true");
  EXPECT_TRUE(Extras::s_on.load());
  // Changes the value from the host, so the next read shows that scripts see the current value and
  // not one kept from their own write. It also restores the static for later tests.
  Extras::s_on = false;
  EXPECT_EQ(Eval("Test.Ns.Extras.on"), "false");
  const ErrorCase errors[] = {
      {"bad value", "x.hits = 'many'", "bad value for Test.Ns.Extras.hits (number expected, got string)"},
      {"bad static value", "Test.Ns.Extras.on = 1", "bad value for Test.Ns.Extras.on (boolean expected, got number)"},
      {"read-only", "x.armed = true", "Test.Ns.Extras.armed is read-only"},
  };
  for (const auto& c : errors) EXPECT_EQ(RunError(c.code), c.error) << c.name;
}

// Flip swaps the members, so a row checks an input b through the output a: {b = '3'} gives a = 3,
// and {b = true} gives 0.
TEST_F(BindingTest, RecordsCrossAsTables) {
  const EvalCase cases[] = {
      {"fields in and out", "Test.Ns.Extras.Flip({a = 1.5, b = 2}).a", "2"},
      {"integer field truncates", "Test.Ns.Extras.Flip({a = 1.5, b = 2}).b", "1"},
      {"missing fields read 0", "Test.Ns.Extras.Flip({}).a", "0"},
      {"numeric text reads as its number", "Test.Ns.Extras.Flip({b = '3'}).a", "3"},
      {"other values read 0", "Test.Ns.Extras.Flip({b = true}).a", "0"},
  };
  ExpectEvals(cases);
  EXPECT_EQ(RunError("Test.Ns.Extras.Flip(1)"),
            "bad argument #1 to method: Test.Ns.Extras.Flip (Pair expected, got number)");
}

TEST_F(BindingTest, TableWalkSeesEveryPairWithoutConvertingKeys) {
  ASSERT_EQ(Run(R"(t = { 10, 2.5, name = 'n', flag = false, [3.5] = 'x', big = -9007199254740993LL,
                         ubig = 18446744073709551615ULL, inner = {} })"), "");
  script::Table t(state.Global("t"));
  // Lua doesn't promise an order for walking a table, so the pairs are collected in a map and
  // compared as a whole.
  std::map<std::string, std::string> seen;
  t.ForEach([&](const script::StackValue& k, const script::StackValue& v) {
    // Number keys read as text through a copy: the walk must go on past them.
    std::string key = k.Kind() == script::ValueKind::Number ? k.NumberText() : std::string(k.String());
    std::string value;
    switch (v.Kind()) {
      case script::ValueKind::Boolean: value = v.Boolean() ? "true" : "false"; break;
      case script::ValueKind::Number: value = v.NumberText(); break;
      // The quotes keep a string value apart from a number or boolean that prints the same.
      case script::ValueKind::String: value = "'" + std::string(v.String()) + "'"; break;
      case script::ValueKind::Int64: value = std::to_string(v.Int64()); break;
      case script::ValueKind::UInt64: value = std::to_string(v.UInt64()); break;
      // An address differs from run to run, so only its presence is recorded, as "@".
      default: value = std::string(v.TypeName()) + (v.Pointer() ? "@" : ""); break;
    }
    seen[key] = value;
  });
  const std::map<std::string, std::string> expected = {
      {"1", "10"},        {"2", "2.5"},
      {"name", "'n'"},    {"flag", "false"},
      {"3.5", "'x'"},     {"big", "-9007199254740993"},
      {"ubig", "18446744073709551615"}, {"inner", "table@"},
  };
  EXPECT_EQ(seen, expected);

  // An exception ends the walk and leaves the stack as it was (the fixture checks the height).
  int calls = 0;
  // The table has eight pairs, so a count of 1 proves that the walk stopped at the exception,
  // which must also reach the caller with its own type.
  EXPECT_THROW(t.ForEach([&](const script::StackValue&, const script::StackValue&) {
    ++calls;
    throw std::runtime_error("stop");
  }),
               std::runtime_error);
  EXPECT_EQ(calls, 1);
  // Not a table, or inert: nothing to walk.
  script::Table notTable(state.Global("print"));
  // print is a function, and the default Table on the next line refers to nothing. Both walks must
  // make no calls, so the count stays at 1.
  notTable.ForEach([&](const script::StackValue&, const script::StackValue&) { ++calls; });
  script::Table().ForEach([&](const script::StackValue&, const script::StackValue&) { ++calls; });
  EXPECT_EQ(calls, 1);
}

// RefTo takes an existing reference to learn which state to use. An empty one has no state, so the
// result is nil, and after Dispose even globals gives nil.
TEST_F(BindingTest, ReferencesToHostValues) {
  script::Table globals = state.Globals();
  state.SetGlobal("wref", script::RefTo(globals, widget.get()));
  EXPECT_EQ(Eval("rawequal(wref, w)"), "true");
  script::Ref text = script::RefTo(globals, std::string("abc"));
  EXPECT_STREQ(text.TypeName(), "string");
  EXPECT_TRUE(globals.Get("t_none").IsNil());
  EXPECT_STREQ(script::Ref().TypeName(), "nil");
  EXPECT_TRUE(globals.IsTable());
  EXPECT_FALSE(globals.IsFunction());
  EXPECT_TRUE(script::RefTo(script::Ref(), 5).IsNil());
  state.Dispose();
  EXPECT_TRUE(script::RefTo(globals, 5).IsNil());  // inert once the state is gone
}

}  // namespace
