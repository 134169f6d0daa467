// Conversions between script values and host types. Each Conv<T> has
//   static bool Is(lua_State*, int idx, Runtime*)            the type test used to choose overloads
//   static T    Get(lua_State*, int idx, const MemberInfo*)  the conversion (throws ArgError on a bad value)
//   static void Push(lua_State*, Runtime*, const T&)         one script value
// Rules: nil passes the tests of reference types (text, bytes, table, function, object) and gives none;
// it fails number, boolean and enumeration tests. Numbers and strings never pass for each other.
// Number -> integer truncates toward zero; NaN and out-of-range values give the type's minimum.
// 64-bit integers cross as LuaJIT's boxed int64/uint64 values (plain numbers are accepted too).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/script/Ref.h"
#include "platform/script/Runtime.h"
#include "platform/script/StackValue.h"

namespace script {

using Bytes = std::vector<uint8_t>;

// Bytes of a script string, valid while the string is on the stack (during the call). `null` for nil.
struct ByteView {
  const uint8_t* data = nullptr;
  size_t size = 0;
  bool null = true;
  std::span<const uint8_t> span() const { return {data, size}; }
  std::string_view text() const { return {reinterpret_cast<const char*>(data), size}; }
  Bytes ToBytes() const { return Bytes(data, data + size); }
};

template <class T, class Enable = void>
struct Conv;

// A text usable as a template argument: the name of a NotNil parameter, a text default of Defaults.
template <size_t N>
struct Literal {
  char text[N] = {};
  constexpr Literal(const char (&s)[N]) {  // implicit, so that NotNil<T, "name"> reads as written
    for (size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

// A parameter that must be given: nil, or a destroyed object, raises NullArgError naming Param
// ("Value cannot be null. (Parameter 'bytes')"). It passes the type tests of T, nil included, so that a
// nil argument gets this error rather than an overload mismatch.
template <class T, Literal Param>
struct NotNil {
  T value;
  const T& operator*() const { return value; }
  const T* operator->() const { return &value; }
  operator const T&() const { return value; }  // hands the value on where the host type is wanted
};

// The text naming what a value is, for error messages.
std::string DescribeValue(lua_State* L, int idx);
// "bad argument #2 to method: X.Y (number expected, got string)".
[[noreturn]] void ThrowBadArg(lua_State* L, int idx, const MemberInfo* m, const char* expected);
[[noreturn]] void ThrowBadArg(lua_State* L, int idx, const MemberInfo* m, const std::string& expected);

template <class I>
I ToIntegral(double d) {
  double t = std::trunc(d);
  constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<I>::max());
  // hi + 1 is exact up to 32 bits; for 64 bits hi already rounds up to 2^63 or 2^64.
  if constexpr (sizeof(I) < 8) {
    if (!(t >= lo && t < hi + 1.0)) return std::numeric_limits<I>::min();
  } else {
    if (!(t >= lo && t < hi)) return std::numeric_limits<I>::min();
  }
  return static_cast<I>(t);
}

template <class I, class V>
I FromWide(V v) {
  if (std::in_range<I>(v)) return static_cast<I>(v);
  return std::numeric_limits<I>::min();
}

// ---- numbers

template <class T>
struct Conv<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static bool Is(lua_State* L, int i, Runtime* rt) {
    int t = lua_type(L, i);
    return t == LUA_TNUMBER || (t == kTypeCdata && rt->CdataKind(L, i) != Runtime::Cdata::None);
  }
  static T Get(lua_State* L, int i, const MemberInfo* m) {
    if (lua_type(L, i) == LUA_TNUMBER) {
      double d = lua_tonumber(L, i);
      if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(d);
      else
        return ToIntegral<T>(d);
    }
    return FromCdata(L, i, m);
  }
  static void Push(lua_State* L, Runtime* rt, T v) {
    if constexpr (std::is_integral_v<T> && sizeof(T) == 8) {
      if constexpr (std::is_signed_v<T>)
        rt->PushInt64(L, v);
      else
        rt->PushUInt64(L, v);
    } else {
      lua_pushnumber(L, static_cast<lua_Number>(v));
    }
  }

 private:
  static T FromCdata(lua_State* L, int i, const MemberInfo* m) {
    m = MemberOf(L, m);
    Runtime* rt = m ? m->rt : Runtime::Of(L);
    Runtime::Cdata kind = lua_type(L, i) == kTypeCdata ? rt->CdataKind(L, i) : Runtime::Cdata::None;
    if (kind == Runtime::Cdata::None) ThrowBadArg(L, i, m, "number");
    const void* p = lua_topointer(L, i);
    if (kind == Runtime::Cdata::Int64) {
      int64_t v;
      std::memcpy(&v, p, sizeof v);
      if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(v);
      else
        return FromWide<T>(v);
    }
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::is_floating_point_v<T>)
      return static_cast<T>(v);
    else
      return FromWide<T>(v);
  }
};

template <>
struct Conv<bool> {
  static bool Is(lua_State* L, int i, Runtime*) { return lua_type(L, i) == LUA_TBOOLEAN; }
  static bool Get(lua_State* L, int i, const MemberInfo* m) {
    if (lua_type(L, i) != LUA_TBOOLEAN) ThrowBadArg(L, i, m, "boolean");
    return lua_toboolean(L, i) != 0;
  }
  static void Push(lua_State* L, Runtime*, bool v) { lua_pushboolean(L, v); }
};

// ---- enumerations (registered with Enum<E>)

template <class E>
struct Conv<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool Is(lua_State* L, int i, Runtime*) {
    EnumBox* b = ToEnumBox(L, i);
    return b && b->info == &EnumOf<E>();
  }
  static E Get(lua_State* L, int i, const MemberInfo* m) {
    EnumBox* b = ToEnumBox(L, i);
    if (!b || b->info != &EnumOf<E>()) ThrowBadArg(L, i, m, EnumOf<E>().fullName);
    return static_cast<E>(b->value);
  }
  static void Push(lua_State* L, Runtime* rt, E v) { rt->PushEnum(L, &EnumOf<E>(), static_cast<int32_t>(v)); }
};

// ---- text and bytes

inline bool IsStringOrNil(lua_State* L, int i) {
  int t = lua_type(L, i);
  return t == LUA_TSTRING || t == LUA_TNIL || t == LUA_TNONE;
}

inline std::string_view ToView(lua_State* L, int i, const MemberInfo* m, const char* expected) {
  int t = lua_type(L, i);
  if (t == LUA_TNIL || t == LUA_TNONE) return {};
  if (t != LUA_TSTRING) ThrowBadArg(L, i, m, expected);
  size_t n;
  const char* s = lua_tolstring(L, i, &n);
  return {s, n};
}

template <>
struct Conv<std::string_view> {
  static bool Is(lua_State* L, int i, Runtime*) { return IsStringOrNil(L, i); }
  static std::string_view Get(lua_State* L, int i, const MemberInfo* m) { return ToView(L, i, m, "string"); }
  static void Push(lua_State* L, Runtime*, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
};

template <>
struct Conv<std::string> {
  static bool Is(lua_State* L, int i, Runtime*) { return IsStringOrNil(L, i); }
  static std::string Get(lua_State* L, int i, const MemberInfo* m) { return std::string(ToView(L, i, m, "string")); }
  static void Push(lua_State* L, Runtime*, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
};

template <>
struct Conv<const char*> {
  static bool Is(lua_State* L, int i, Runtime*) { return IsStringOrNil(L, i); }
  static const char* Get(lua_State* L, int i, const MemberInfo* m) {
    if (lua_isnoneornil(L, i)) return nullptr;
    return ToView(L, i, m, "string").data();
  }
  static void Push(lua_State* L, Runtime*, const char* v) {
    if (v)
      lua_pushstring(L, v);
    else
      lua_pushnil(L);
  }
};

template <>
struct Conv<ByteView> {
  static bool Is(lua_State* L, int i, Runtime*) { return IsStringOrNil(L, i); }
  static ByteView Get(lua_State* L, int i, const MemberInfo* m) {
    if (lua_isnoneornil(L, i)) return {};
    std::string_view v = ToView(L, i, m, "bytes");
    return {reinterpret_cast<const uint8_t*>(v.data()), v.size(), false};
  }
  static void Push(lua_State* L, Runtime*, const ByteView& v) {
    if (v.null)
      lua_pushnil(L);
    else
      lua_pushlstring(L, reinterpret_cast<const char*>(v.data), v.size);
  }
};

template <>
struct Conv<Bytes> {
  static bool Is(lua_State* L, int i, Runtime*) { return IsStringOrNil(L, i); }
  static Bytes Get(lua_State* L, int i, const MemberInfo* m) {
    std::string_view v = ToView(L, i, m, "bytes");
    return Bytes(v.begin(), v.end());
  }
  static void Push(lua_State* L, Runtime*, const Bytes& v) {
    lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
  }
};

template <>
struct Conv<std::span<const uint8_t>> {
  static void Push(lua_State* L, Runtime*, std::span<const uint8_t> v) {
    lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
  }
};

// Optional text or bytes: nil is none.
template <class T>
struct Conv<std::optional<T>> {
  static bool Is(lua_State* L, int i, Runtime* rt) { return lua_isnoneornil(L, i) || Conv<T>::Is(L, i, rt); }
  static std::optional<T> Get(lua_State* L, int i, const MemberInfo* m) {
    if (lua_isnoneornil(L, i)) return std::nullopt;
    return Conv<T>::Get(L, i, m);
  }
  static void Push(lua_State* L, Runtime* rt, const std::optional<T>& v) {
    if (v)
      Conv<T>::Push(L, rt, *v);
    else
      lua_pushnil(L);
  }
};

template <class T, Literal P>
struct Conv<NotNil<T, P>> {
  static bool Is(lua_State* L, int i, Runtime* rt) { return Conv<T>::Is(L, i, rt); }
  static NotNil<T, P> Get(lua_State* L, int i, const MemberInfo* m) {
    if (lua_isnoneornil(L, i)) throw NullArgError(std::string(P.view()));
    T v = Conv<T>::Get(L, i, m);
    if constexpr (std::is_pointer_v<T> || requires { v.get(); })
      if (!v) throw NullArgError(std::string(P.view()));  // a destroyed object
    return {std::move(v)};
  }
};

// ---- host arrays: 1-based tables

template <class T>
struct Conv<std::vector<T>, std::enable_if_t<!std::is_same_v<T, uint8_t>>> {
  static bool Is(lua_State* L, int i, Runtime*) {
    int t = lua_type(L, i);
    return t == LUA_TTABLE || t == LUA_TNIL || t == LUA_TNONE;
  }
  static std::vector<T> Get(lua_State* L, int i, const MemberInfo* m) {
    std::vector<T> out;
    if (lua_isnoneornil(L, i)) return out;
    if (lua_type(L, i) != LUA_TTABLE) ThrowBadArg(L, i, m, "table");
    if (i < 0) i = lua_gettop(L) + i + 1;
    size_t n = lua_objlen(L, i);
    out.reserve(n);
    for (size_t k = 1; k <= n; ++k) {
      lua_rawgeti(L, i, static_cast<int>(k));
      out.push_back(Conv<T>::Get(L, -1, m));
      lua_pop(L, 1);
    }
    return out;
  }
  static void Push(lua_State* L, Runtime* rt, const std::vector<T>& v) {
    lua_createtable(L, static_cast<int>(v.size()), 0);
    for (size_t k = 0; k < v.size(); ++k) {
      if constexpr (std::is_same_v<T, bool>)
        Conv<bool>::Push(L, rt, static_cast<bool>(v[k]));
      else
        Conv<T>::Push(L, rt, v[k]);
      lua_rawseti(L, -2, static_cast<int>(k + 1));
    }
  }
};

// ---- records: host values that cross as tables of named fields ({x = 1, y = 2})

class RecordReader {
 public:
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TTABLE; }
  // Raises the bad-argument error naming `expected` unless the value at i is a table.
  RecordReader(lua_State* L, int i, const MemberInfo* m, const char* expected) : L_(L) {
    if (!Is(L, i)) ThrowBadArg(L, i, m, expected);
    idx_ = i < 0 ? lua_gettop(L) + i + 1 : i;
  }
  // A field (metamethods apply) as a number: a missing or non-numeric field reads 0.
  double Number(const char* key) const {
    lua_getfield(L_, idx_, key);
    double v = static_cast<double>(lua_tonumber(L_, -1));
    lua_pop(L_, 1);
    return v;
  }

 private:
  lua_State* L_;
  int idx_ = 0;
};

// Pushes a new table; each call adds one field.
class RecordWriter {
 public:
  RecordWriter(lua_State* L, int fields) : L_(L) { lua_createtable(L, 0, fields); }
  RecordWriter& Number(const char* key, double v) {
    lua_pushnumber(L_, static_cast<lua_Number>(v));
    lua_setfield(L_, -2, key);
    return *this;
  }

 private:
  lua_State* L_;
};

// ---- engine value types: tables with numeric fields

template <class T, size_t N>
struct FieldConv {
  static bool Is(lua_State* L, int i, Runtime*) { return RecordReader::Is(L, i); }
  static T Get(lua_State* L, int i, const MemberInfo* m, const char* const (&names)[N], const char* expected) {
    RecordReader r(L, i, m, expected);
    float vals[N];
    for (size_t k = 0; k < N; ++k) vals[k] = static_cast<float>(r.Number(names[k]));
    T out;
    std::memcpy(&out, vals, sizeof out);
    return out;
  }
  static void Push(lua_State* L, const T& v, const char* const (&names)[N]) {
    static_assert(sizeof(T) == N * sizeof(float));
    float vals[N];
    std::memcpy(vals, &v, sizeof vals);
    RecordWriter w(L, static_cast<int>(N));
    for (size_t k = 0; k < N; ++k) w.Number(names[k], vals[k]);
  }
};

#define ZV_SCRIPT_FIELD_CONV(Type, Expected, ...)                                                          \
  template <>                                                                                            \
  struct Conv<Type> {                                                                                    \
    static constexpr const char* names[] = {__VA_ARGS__};                                                \
    using F = FieldConv<Type, std::size(names)>;                                                         \
    static bool Is(lua_State* L, int i, Runtime* rt) { return F::Is(L, i, rt); }                         \
    static Type Get(lua_State* L, int i, const MemberInfo* m) { return F::Get(L, i, m, names, Expected); } \
    static void Push(lua_State* L, Runtime*, const Type& v) { F::Push(L, v, names); }                    \
  };

ZV_SCRIPT_FIELD_CONV(engine::Vector2, "Vector2", "x", "y")
ZV_SCRIPT_FIELD_CONV(engine::Vector4, "Vector4", "x", "y", "z", "w")
ZV_SCRIPT_FIELD_CONV(engine::Quaternion, "Quaternion", "x", "y", "z", "w")
ZV_SCRIPT_FIELD_CONV(engine::Color, "Color", "r", "g", "b", "a")
ZV_SCRIPT_FIELD_CONV(engine::Rect, "Rect", "x", "y", "width", "height")
#undef ZV_SCRIPT_FIELD_CONV

// A three-component vector's type test also wants a numeric z, so that a member with a Vector3 and a
// Vector2 form ({x, y}) picks by the table's shape. The conversion itself reads a missing z as 0.
template <>
struct Conv<engine::Vector3> {
  static constexpr const char* names[] = {"x", "y", "z"};
  using F = FieldConv<engine::Vector3, 3>;
  static bool Is(lua_State* L, int i, Runtime*) {
    if (!RecordReader::Is(L, i)) return false;
    lua_getfield(L, i, "z");
    bool numeric = lua_type(L, -1) == LUA_TNUMBER;
    lua_pop(L, 1);
    return numeric;
  }
  static engine::Vector3 Get(lua_State* L, int i, const MemberInfo* m) { return F::Get(L, i, m, names, "Vector3"); }
  static void Push(lua_State* L, Runtime*, const engine::Vector3& v) { F::Push(L, v, names); }
};

// ---- script references

template <>
struct Conv<Ref> {
  static bool Is(lua_State*, int, Runtime*) { return true; }
  static Ref Get(lua_State* L, int i, const MemberInfo*) { return Ref::FromStack(L, i); }
  static void Push(lua_State* L, Runtime*, const Ref& v) { v.Push(L); }
};

template <>
struct Conv<Table> {
  static bool Is(lua_State* L, int i, Runtime*) { return lua_istable(L, i) || lua_isnoneornil(L, i); }
  static Table Get(lua_State* L, int i, const MemberInfo* m) {
    if (!Is(L, i, nullptr)) ThrowBadArg(L, i, m, "table");
    return Table::FromStack(L, i);
  }
  static void Push(lua_State* L, Runtime*, const Table& v) { v.Push(L); }
};

template <>
struct Conv<Function> {
  static bool Is(lua_State* L, int i, Runtime*) { return lua_isfunction(L, i) || lua_isnoneornil(L, i); }
  static Function Get(lua_State* L, int i, const MemberInfo* m) {
    if (!Is(L, i, nullptr)) ThrowBadArg(L, i, m, "function");
    return Function::FromStack(L, i);
  }
  static void Push(lua_State* L, Runtime*, const Function& v) { v.Push(L); }
};

// Host delegates made from script functions: calling one calls the function (protected; a script error
// is thrown as script::Error). nil gives an empty delegate. A delegate made from a script reads back as
// that script value; one the host made itself, and an empty one, read as nil.
template <class Sig>
struct ScriptDelegate;
template <class R, class... A>
struct ScriptDelegate<R(A...)> {
  Function fn;
  Table self;  // passed first when given
  Ref value;   // what scripts read back

  R operator()(A... args) const {
    if constexpr (std::is_void_v<R>) {
      if (self)
        fn.Call(self, args...);
      else
        fn.Call(args...);
    } else {
      return self ? fn.template Invoke<R>(self, args...) : fn.template Invoke<R>(args...);
    }
  }
};

template <class R, class... A>
struct Conv<std::function<R(A...)>> {
  static bool Is(lua_State* L, int i, Runtime*) { return lua_isfunction(L, i) || lua_isnoneornil(L, i); }
  static std::function<R(A...)> Get(lua_State* L, int i, const MemberInfo* m) {
    if (lua_isnoneornil(L, i)) return {};
    Function f = Conv<Function>::Get(L, i, m);
    return ScriptDelegate<R(A...)>{f, {}, f};
  }
  static void Push(lua_State* L, Runtime*, const std::function<R(A...)>& f) {
    if (auto* d = f.template target<ScriptDelegate<R(A...)>>())
      d->value.Push(L);
    else
      lua_pushnil(L);
  }
};

// Whether two delegates were made from the same script value: how a host list of delegates finds the one
// a script asks to remove. Delegates the host made itself match nothing.
template <class Sig>
bool SameScriptValue(const std::function<Sig>& a, const std::function<Sig>& b) {
  const auto* x = a.template target<ScriptDelegate<Sig>>();
  const auto* y = b.template target<ScriptDelegate<Sig>>();
  return x && y && x->value && x->value == y->value;
}

// The delegate factory, registered by the units of delegate types
// (`.Func<script::Defaults<&script::MakeDelegate<void(LuaEvent, std::string)>, nullptr>>("VoidDelegate")`):
// a delegate of signature Sig that calls `func`, with `self` first when a table is given. Scripts read it
// back as a function that makes the same call.
template <class Sig>
std::function<Sig> MakeDelegate(NotNil<Function, "func"> func, Table self) {
  Ref value = self ? func->rt()->BindFirst(*func, self) : static_cast<const Ref&>(*func);
  return ScriptDelegate<Sig>{*func, std::move(self), std::move(value)};
}

// ---- objects

template <class T>
struct ObjectConv {
  static bool Is(lua_State* L, int i, Runtime*) {
    int t = lua_type(L, i);
    if (t == LUA_TNIL || t == LUA_TNONE) return true;
    Box* b = ToBox(L, i);
    return b && IsA(b->type, &TypeOf<T>());
  }
  // nil and destroyed objects give null.
  static T* Get(lua_State* L, int i, const MemberInfo* m) {
    int t = lua_type(L, i);
    if (t == LUA_TNIL || t == LUA_TNONE) return nullptr;
    Box* b = ToBox(L, i);
    if (!b || !IsA(b->type, &TypeOf<T>())) ThrowBadArg(L, i, m, Expected());
    if (!b->Alive()) return nullptr;
    return static_cast<T*>(CastTo(b, &TypeOf<T>()));
  }
  static std::string Expected() {
    auto& t = TypeOf<T>();
    return t.fullName.empty() ? std::string(t.cppType->name()) : t.fullName;
  }
};

template <class T>
struct Conv<T*, std::enable_if_t<std::is_class_v<T>>> {
  using U = std::remove_const_t<T>;
  static bool Is(lua_State* L, int i, Runtime* rt) { return ObjectConv<U>::Is(L, i, rt); }
  static T* Get(lua_State* L, int i, const MemberInfo* m) { return ObjectConv<U>::Get(L, i, m); }
  static void Push(lua_State* L, Runtime* rt, T* p) { rt->PushObject(L, const_cast<U*>(p)); }
};

template <class T>
struct Conv<std::shared_ptr<T>> {
  static_assert(!std::is_base_of_v<engine::Object, T>, "engine objects cross by pointer or Ref, not shared_ptr");
  static bool Is(lua_State* L, int i, Runtime* rt) { return ObjectConv<T>::Is(L, i, rt); }
  static std::shared_ptr<T> Get(lua_State* L, int i, const MemberInfo* m) {
    T* p = ObjectConv<T>::Get(L, i, m);
    if (!p) return nullptr;
    return std::shared_ptr<T>(ToBox(L, i)->keep, p);
  }
  static void Push(lua_State* L, Runtime* rt, const std::shared_ptr<T>& p) { rt->PushShared(L, p); }
};

template <class T>
struct Conv<engine::Ref<T>> {
  static bool Is(lua_State* L, int i, Runtime* rt) { return ObjectConv<T>::Is(L, i, rt); }
  static engine::Ref<T> Get(lua_State* L, int i, const MemberInfo* m) { return engine::Ref<T>(ObjectConv<T>::Get(L, i, m)); }
  static void Push(lua_State* L, Runtime* rt, const engine::Ref<T>& p) { rt->PushObject(L, p.Get()); }
};

// ---- which parameter types are values (a non-const reference to one is an out parameter)

template <class T>
struct IsValueType : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T>> {};
template <> struct IsValueType<std::string> : std::true_type {};
template <> struct IsValueType<Bytes> : std::true_type {};
template <class T> struct IsValueType<std::vector<T>> : std::true_type {};
template <class T> struct IsValueType<std::optional<T>> : std::true_type {};
template <> struct IsValueType<engine::Vector2> : std::true_type {};
template <> struct IsValueType<engine::Vector3> : std::true_type {};
template <> struct IsValueType<engine::Vector4> : std::true_type {};
template <> struct IsValueType<engine::Quaternion> : std::true_type {};
template <> struct IsValueType<engine::Color> : std::true_type {};
template <> struct IsValueType<engine::Rect> : std::true_type {};
template <> struct IsValueType<Ref> : std::true_type {};
template <> struct IsValueType<Table> : std::true_type {};
template <> struct IsValueType<Function> : std::true_type {};
template <class T, Literal P> struct IsValueType<NotNil<T, P>> : std::true_type {};

// Whether pushing a T needs the runtime (objects, enumerations, 64-bit integers do; plain values do not).
template <class T>
struct NeedsRuntime : std::true_type {};
template <class T>
  requires(std::is_arithmetic_v<T> && sizeof(T) < 8)
struct NeedsRuntime<T> : std::false_type {};
template <> struct NeedsRuntime<bool> : std::false_type {};
template <> struct NeedsRuntime<double> : std::false_type {};
template <> struct NeedsRuntime<std::string> : std::false_type {};
template <> struct NeedsRuntime<std::string_view> : std::false_type {};
template <> struct NeedsRuntime<const char*> : std::false_type {};
template <> struct NeedsRuntime<Bytes> : std::false_type {};
template <> struct NeedsRuntime<ByteView> : std::false_type {};
template <> struct NeedsRuntime<engine::Vector2> : std::false_type {};
template <> struct NeedsRuntime<engine::Vector3> : std::false_type {};
template <> struct NeedsRuntime<engine::Vector4> : std::false_type {};
template <> struct NeedsRuntime<engine::Quaternion> : std::false_type {};
template <> struct NeedsRuntime<engine::Color> : std::false_type {};
template <> struct NeedsRuntime<engine::Rect> : std::false_type {};

// ---- calls into scripts (Function::Call / Invoke)

// Arguments of calls into scripts; objects are passed by pointer, text literals as text.
template <class T>
void PushValue(lua_State* L, Runtime* rt, const T& v) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
    Conv<const char*>::Push(L, rt, v);
  else
    Conv<D>::Push(L, rt, v);
}

// ---- records declared field by field: host structs that cross as tables of their fields
//
//   template <>
//   struct script::Record<CurveConf> {
//     static constexpr const char* name = "CurveConf";  // in error texts
//     static constexpr auto fields = std::tuple{script::RecordField<&CurveConf::updown>("updown"),
//                                               script::RecordField<&CurveConf::name>("name")};
//   };
//
// A data member crosses both ways, a const member function (a computed value) only to scripts. Reading
// a table: a missing (nil) field keeps the member's default; a field of the wrong type raises "bad value
// for CurveConf.updown (number expected, got string)". Fields may be any crossing type (numbers, texts,
// enumerations, objects, vectors, other records, lists); a list the record may lack is a
// std::optional<std::vector<...>>, which reads and writes nil when absent.

template <class T>
struct Record {};

template <auto M>
struct RecordField {
  const char* name;
  constexpr explicit RecordField(const char* n) : name(n) {}
};

template <class T>
concept IsRecord = requires { Record<T>::fields; };

template <class T>
struct Conv<T, std::enable_if_t<IsRecord<T>>> {
  static bool Is(lua_State* L, int i, Runtime*) { return RecordReader::Is(L, i); }
  static T Get(lua_State* L, int i, const MemberInfo* m) {
    if (!RecordReader::Is(L, i)) ThrowBadArg(L, i, m, Record<T>::name);
    if (i < 0) i = lua_gettop(L) + i + 1;
    const MemberInfo* mm = MemberOf(L, m);
    Runtime* rt = mm ? mm->rt : Runtime::Of(L);
    T out{};
    std::apply([&](const auto&... f) { (Read(L, i, rt, out, f), ...); }, Record<T>::fields);
    return out;
  }
  static void Push(lua_State* L, Runtime* rt, const T& v) {
    lua_createtable(L, 0, static_cast<int>(std::tuple_size_v<std::remove_const_t<decltype(Record<T>::fields)>>));
    std::apply([&](const auto&... f) { (Write(L, rt, v, f), ...); }, Record<T>::fields);
  }

 private:
  template <auto M>
  static void Read(lua_State* L, int i, Runtime* rt, T& out, const RecordField<M>& f) {
    if constexpr (std::is_member_object_pointer_v<decltype(M)>) {
      using F = std::remove_cvref_t<decltype(out.*M)>;
      lua_getfield(L, i, f.name);
      if (!lua_isnil(L, -1)) {
        MemberInfo field{rt, std::string(Record<T>::name) + "." + f.name, MemberInfo::Kind::Field};
        out.*M = Conv<F>::Get(L, -1, &field);
      }
      lua_pop(L, 1);
    }
  }
  template <auto M>
  static void Write(lua_State* L, Runtime* rt, const T& v, const RecordField<M>& f) {
    if constexpr (std::is_member_object_pointer_v<decltype(M)>)
      PushValue(L, rt, v.*M);
    else
      PushValue(L, rt, (v.*M)());
    lua_setfield(L, -2, f.name);
  }
};

template <IsRecord T>
struct IsValueType<T> : std::true_type {};

// A reference to `v` in the state of `in`, as scripts there see it (an object by its most-derived
// registered type); none when `in` is inert. Pushing may allocate, so it runs protected.
template <class T>
Ref RefTo(const Ref& in, const T& v) {
  lua_State* L = in.L();
  if (!L) return {};
  Ref r;
  Protected(L, [&](lua_State* L) {
    PushValue(L, in.rt(), v);
    r = Ref::FromStack(L, -1);
  });
  return r;
}

// The arguments are pushed inside the protected call too: pushing one may allocate.
template <class... A>
void Function::Call(const A&... args) const {
  lua_State* L = this->L();
  if (!L) return;
  [[maybe_unused]] Runtime* rt = this->rt();
  Protected(L, [&](lua_State* L) {
    int handler = Begin(L);
    (PushValue(L, rt, args), ...);
    Finish(L, handler, static_cast<int>(sizeof...(A)), 0);
  });
}

template <class R, class... A>
R Function::Invoke(const A&... args) const {
  lua_State* L = this->L();
  if (!L) return R{};
  Runtime* rt = this->rt();
  R result{};
  Protected(L, [&](lua_State* L) {
    int handler = Begin(L);
    (PushValue(L, rt, args), ...);
    Finish(L, handler, static_cast<int>(sizeof...(A)), 1);
    MemberInfo m{rt, "script function result", MemberInfo::Kind::Field};
    result = Conv<R>::Get(L, -1, &m);
  });
  return result;
}

}  // namespace script
