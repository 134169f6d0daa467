// Registration of host types with a script state.
//
// One registration unit per type, declarative:
//
//   script::Class<Packet>(state, "Yorvu.Quorlin.SocketBase", "Packet")
//       .New<&script::Make<Packet, int>, &script::Make<Packet, script::Bytes>>()
//       .Func<&Packet::WriteInt>("WriteInt")
//       .Func<&Packet::Send1, &Packet::Send2>("Send")        // overloads, tried by count then in order
//       .Func<script::Defaults<&Packet::Read, 0>>("Read")     // the last parameter may be left out
//       .Method<&wrapFree>("Extra")                           // free function taking Packet& first
//       .Field<&Packet::cmd>("cmd")                           // read-write data member (std::atomic too)
//       .ReadOnly<&Packet::BeginTime>("BeginTime")            // data member or getter
//       .Prop<&Packet::GetTag, &Packet::SetTag>("Tag")        // getter and setter functions
//       .StaticField<&Packet::s_count>("count")               // static variable, read-write
//       .StaticProp<&getLimit, &setLimit>("limit")            // nullptr as setter: read-only
//       .Meta<&Packet::ToString>("__tostring");
//   script::Class<Derived>(state, "", "Derived").Base<Packet>();   // base chain for lookups and casts
//   script::Library<PrefsWrap>(state, "", "PrefsWrap").Func<&PrefsWrap::GetInt>("GetInt");
//   script::Enum<QualityType>(state, "QualityCtrl", "QualityType").Value("Low", QualityType::Low);
//   script::HiddenEnum<SceneType>(state, "SceneConf", "SceneType").Value("NONE", SceneType::NONE);
//   script::Class<TargetBind>::Hidden(state, "", "TargetBind").Base<engine::Component>();
//   script::Class<engine::Transform>::Extend(state).Method<&Ext::SetPos>("SetPos");   // extension ops
//
// Hidden kinds are registered for conversion only, for types that scripts meet as values of fields or
// results but that have no script surface of their own: no module table is made (the module path only
// names them in error texts), and a hidden enumeration has no IntToEnum. A hidden enumeration's values
// print their names, compare with == and convert back; a hidden class's objects keep their identity and
// reach the members of their registered bases.
//
// A component type joins the engine's component kinds under its script name (ComponentKinds.h), so that
// GameObject:AddComponent(name) and GetComponent(name) know every component type scripts see (hidden
// classes do not join).
//
// Kinds: a member function pointer is an instance member (the object is argument 1); a free function is
// static, except under Method where its first parameter (T& or T*) is the object. Constructors are
// functions returning std::shared_ptr<T> (host objects) or T* (engine objects).
//
// Calls: a member with one signature and no defaults takes exactly its argument count ("wrong number of
// arguments to method: ..."), and a bad argument raises "bad argument #i to method: ... (T expected, got
// U)". A member with several signatures or defaults, and every constructor, calls the first signature
// whose count and type tests pass, else raises "invalid arguments to method: <Full.Name>.<member>"
// ("invalid arguments to ctor method: <Full.Name>.New"). A NotNil parameter given nil raises
// "Value cannot be null. (Parameter '<name>')".
// Fields of a destroyed or nil object raise "attempt to index <member> on a nil value". Host exceptions
// become script errors with the message and a traceback. No C++ exception crosses a Lua error jump: the
// guard catches, leaves every C++ scope, then raises.
//
// Parameter and result types: see Convert.h. A non-const reference to a value type (number, enum, text,
// vector...) is an out parameter: it takes its argument position (the value there is not read) and its
// value is returned after the function's own result.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/engine/ComponentKinds.h"
#include "platform/script/Convert.h"
#include "platform/script/Runtime.h"
#include "platform/script/State.h"

namespace script {

template <class T, class... A>
std::shared_ptr<T> Make(A... args) {
  return std::make_shared<T>(std::move(args)...);
}

namespace detail {

template <class... T>
struct List {};

template <class F>
struct FnTraits;
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
  using Ret = R;
  using Args = List<A...>;
  using Class = void;
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...)> {
  using Ret = R;
  using Args = List<A...>;
  using Class = C;
};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (C::*)(A...)> {};

template <class M>
struct DataTraits;
template <class C, class T>
struct DataTraits<T C::*> {
  using Class = C;
  using Type = T;
};

// How one parameter is taken from the stack and handed to the host function.
template <class A>
struct Arg {
  using D = std::remove_cvref_t<A>;
  static constexpr bool kRef = std::is_lvalue_reference_v<A>;
  static constexpr bool kOut = kRef && !std::is_const_v<std::remove_reference_t<A>> && IsValueType<D>::value;
  static constexpr bool kObjectRef = kRef && !IsValueType<D>::value && std::is_class_v<D> &&
                                     !std::is_same_v<D, ByteView> && !std::is_same_v<D, std::string_view>;
  using Stored = std::conditional_t<kOut, D, std::conditional_t<kObjectRef, D*, D>>;

  static bool Is(lua_State* L, int i, Runtime* rt) {
    if constexpr (kOut)
      return true;
    else if constexpr (kObjectRef)
      return Conv<D*>::Is(L, i, rt);
    else
      return Conv<D>::Is(L, i, rt);
  }
  static Stored Get(lua_State* L, int i, const MemberInfo* m) {
    if constexpr (kOut) {
      return D{};
    } else if constexpr (kObjectRef) {
      D* p = Conv<D*>::Get(L, i, m);
      if (!p) ThrowBadArg(L, i, m, ObjectConv<D>::Expected());
      return p;
    } else {
      return Conv<D>::Get(L, i, m);
    }
  }
  static decltype(auto) Pass(Stored& s) {
    if constexpr (kOut)
      return static_cast<D&>(s);
    else if constexpr (kObjectRef)
      return static_cast<D&>(*s);
    else if constexpr (kRef)
      return static_cast<const D&>(s);
    else
      return static_cast<D&&>(s);
  }
};

// Pushes a host function's result (references to objects push the object).
template <class D>
concept HasConv = requires { &Conv<D>::Push; };

template <class R, class V>
void PushResult(lua_State* L, Runtime* rt, V&& v) {
  using D = std::remove_cvref_t<R>;
  if constexpr (std::is_lvalue_reference_v<R> && std::is_class_v<D> && !HasConv<D>)
    Conv<D*>::Push(L, rt, &v);
  else
    Conv<D>::Push(L, rt, v);
}

template <class A, class S>
void PushOut(lua_State* L, Runtime* rt, S& stored, int& n) {
  if constexpr (Arg<A>::kOut) {
    Conv<typename Arg<A>::D>::Push(L, rt, stored);
    ++n;
  }
}

template <class C>
C* GetSelf(lua_State* L, const MemberInfo* m) {
  const TypeInfo* t = &TypeOf<C>();
  Box* b = ToBox(L, 1);
  if (!b || !IsA(b->type, t) || !b->Alive()) ThrowBadArg(L, 1, m, ObjectConv<C>::Expected());
  return static_cast<C*>(CastTo(b, t));
}

template <class C>
bool SelfMatches(lua_State* L) {
  Box* b = ToBox(L, 1);
  return b && IsA(b->type, &TypeOf<C>());
}

[[noreturn]] void ThrowCount(const MemberInfo* m, int expected, int got);
[[noreturn]] void ThrowNoOverload(const MemberInfo* m);

template <class L>
struct Rest;
template <class H, class... T>
struct Rest<List<H, T...>> {
  using type = List<T...>;
  using head = H;
};

// The values of left-out trailing arguments (see Defaults).
template <auto... V>
struct Values {};

// A default as the stored type of its parameter: text defaults are Literals, the rest convert.
template <class S, size_t J, auto V0, auto... Vs>
S DefaultAt() {
  if constexpr (J > 0) {
    return DefaultAt<S, J - 1, Vs...>();
  } else if constexpr (requires { V0.view(); }) {
    return S(V0.view());  // a view of a template parameter object, which lives as long as the program
  } else if constexpr (std::is_null_pointer_v<decltype(V0)> && !std::is_pointer_v<S>) {
    return S{};  // none: an empty table, function or reference
  } else {
    return static_cast<S>(V0);
  }
}

// One callable signature: a static function, or an instance member with its object class Self. Its last
// sizeof...(V) parameters may be left out and then take the values V.
template <auto F, class Self, class R, class ArgList, class Defs = Values<>>
struct Entry;

template <auto F, class Self, class R, class... A, auto... V>
struct Entry<F, Self, R, List<A...>, Values<V...>> {
  static_assert(sizeof...(V) <= sizeof...(A), "more defaults than parameters");
  static constexpr bool kInstance = !std::is_void_v<Self>;
  static constexpr int kBase = kInstance ? 2 : 1;
  static constexpr int kArity = (kInstance ? 1 : 0) + static_cast<int>(sizeof...(A));
  static constexpr int kMinArity = kArity - static_cast<int>(sizeof...(V));
  static constexpr bool kHasDefaults = sizeof...(V) > 0;

  static bool Accepts(int n) { return n >= kMinArity && n <= kArity; }
  static bool Matches(lua_State* L, Runtime* rt, int n) {
    return MatchesImpl(L, rt, n, std::index_sequence_for<A...>{});
  }
  static int Call(lua_State* L, const MemberInfo* m, int n) {
    return CallImpl(L, m, n, std::index_sequence_for<A...>{});
  }

 private:
  static constexpr size_t kFirstDefault = sizeof...(A) - sizeof...(V);

  template <size_t... I>
  static bool MatchesImpl(lua_State* L, [[maybe_unused]] Runtime* rt, [[maybe_unused]] int n,
                          std::index_sequence<I...>) {
    if constexpr (kInstance)
      if (!SelfMatches<Self>(L)) return false;
    return ((kBase + static_cast<int>(I) > n || Arg<A>::Is(L, kBase + static_cast<int>(I), rt)) && ...);
  }

  // The I-th argument from the stack, or its default when the call left it out.
  template <size_t I>
  static auto Take(lua_State* L, const MemberInfo* m, [[maybe_unused]] int n) {
    using P = Arg<std::tuple_element_t<I, std::tuple<A...>>>;
    constexpr int pos = kBase + static_cast<int>(I);
    if constexpr (I >= kFirstDefault) {
      static_assert(!P::kOut && !P::kObjectRef, "defaults are for value and pointer parameters");
      if (pos > n) return DefaultAt<typename P::Stored, I - kFirstDefault, V...>();
    }
    return P::Get(L, pos, m);
  }

  static constexpr bool kNeedsRuntime =
      (!std::is_void_v<R> && NeedsRuntime<std::remove_cvref_t<R>>::value) ||
      ((Arg<A>::kOut && NeedsRuntime<typename Arg<A>::D>::value) || ...);

  template <size_t... I>
  static int CallImpl(lua_State* L, const MemberInfo* m, [[maybe_unused]] int n, std::index_sequence<I...>) {
    Self* self = nullptr;
    if constexpr (kInstance) self = GetSelf<Self>(L, m);
    // Braced initialisation converts the arguments left to right.
    std::tuple<typename Arg<A>::Stored...> st{Take<I>(L, m, n)...};
    Runtime* rt = nullptr;
    int results = 0;
    if constexpr (std::is_void_v<R>) {
      Invoke(self, st, std::index_sequence<I...>{});
    } else {
      R&& r = Invoke(self, st, std::index_sequence<I...>{});
      if constexpr (kNeedsRuntime) rt = MemberOf(L, m)->rt;
      PushResult<R>(L, rt, std::forward<R>(r));
      results = 1;
    }
    if constexpr (kNeedsRuntime) if (!rt) rt = MemberOf(L, m)->rt;
    (PushOut<A>(L, rt, std::get<I>(st), results), ...);
    return results;
  }

  template <class Tuple, size_t... I>
  static R Invoke(Self* self, Tuple& st, std::index_sequence<I...>) {
    if constexpr (!kInstance) {
      return F(Arg<A>::Pass(std::get<I>(st))...);
    } else if constexpr (std::is_member_function_pointer_v<decltype(F)>) {
      return (self->*F)(Arg<A>::Pass(std::get<I>(st))...);
    } else {
      using First = typename Rest<typename FnTraits<decltype(F)>::Args>::head;
      if constexpr (std::is_pointer_v<First>)
        return F(self, Arg<A>::Pass(std::get<I>(st))...);
      else
        return F(*self, Arg<A>::Pass(std::get<I>(st))...);
    }
  }
};

}  // namespace detail

// A function whose last parameters scripts may leave out: `Defaults<&PrefsWrap::GetInt, 0>` takes
// (key) or (key, defaultValue). Values are numbers, booleans, enumerators, nullptr for none (objects,
// tables, functions, references), or Literal texts (Literal("") for a text parameter). A member with
// defaults chooses like one with overloads: a call with another count, or an argument that fails its type
// test, raises "invalid arguments to method: ...". `Defaults<&F>` with no values takes exactly F's
// arguments but fails in the same way, for surfaces whose every call is refused with that text.
template <auto F, auto... V>
struct DefaultsOf {};
// A fractional default, `Fraction{1, 5}` for 0.2: a class value, as template parameters of floating type
// are not taken by every compiler the library is built with.
struct Fraction {
  long long num, den;
  constexpr operator double() const { return static_cast<double>(num) / static_cast<double>(den); }
};
template <auto F, auto... V>
inline constexpr DefaultsOf<F, V...> Defaults{};

namespace detail {

// The function and default values a registration names: F itself, or the parts of a Defaults.
template <auto F, class Given = std::remove_cv_t<decltype(F)>>
struct Unwrap {
  static constexpr auto fn = F;
  using Defs = Values<>;
  static constexpr bool kChosen = false;
};
template <auto F, auto G, auto... V>
struct Unwrap<F, DefaultsOf<G, V...>> {
  static constexpr auto fn = G;
  using Defs = Values<V...>;
  static constexpr bool kChosen = true;
};

template <auto F, bool ForceInstance>
struct MakeEntry {
  static constexpr auto Fn = Unwrap<F>::fn;
  using Defs = typename Unwrap<F>::Defs;
  using Tr = FnTraits<std::remove_const_t<decltype(Fn)>>;
  static constexpr bool kMember = !std::is_void_v<typename Tr::Class>;
  static auto pick() {
    if constexpr (kMember)
      return std::type_identity<Entry<Fn, typename Tr::Class, typename Tr::Ret, typename Tr::Args, Defs>>{};
    else if constexpr (ForceInstance)
      return std::type_identity<Entry<Fn, std::remove_cvref_t<std::remove_pointer_t<typename Rest<typename Tr::Args>::head>>,
                                      typename Tr::Ret, typename Rest<typename Tr::Args>::type, Defs>>{};
    else
      return std::type_identity<Entry<Fn, void, typename Tr::Ret, typename Tr::Args, Defs>>{};
  }
  using type = typename decltype(pick())::type;
  static constexpr bool kInstance = type::kInstance;
};

// Chooses among a member's signatures. With one signature and no defaults the count must match exactly
// and argument errors name the argument; otherwise (several signatures, defaults, constructors) the
// first signature whose count and type tests pass is called, else "invalid arguments to ...".
template <bool OverloadStyle, class... E>
int Dispatch(lua_State* L) {
  int n = lua_gettop(L);
  if constexpr (!OverloadStyle) {
    static_assert(sizeof...(E) == 1);
    using E0 = std::tuple_element_t<0, std::tuple<E...>>;
    if (n != E0::kArity) ThrowCount(MemberOf(L, kMemberInUpvalue), E0::kArity, n);
    return E0::Call(L, kMemberInUpvalue, n);
  } else {
    const MemberInfo* m = MemberOf(L, kMemberInUpvalue);
    int r = -1;
    (void)((E::Accepts(n) && E::Matches(L, m->rt, n) && ((r = E::Call(L, m, n)), true)) || ...);
    if (r < 0) ThrowNoOverload(m);
    return r;
  }
}

template <class... E>
inline constexpr bool kOverloadStyle = sizeof...(E) > 1 || (E::kHasDefaults || ...);

// Pushes the error value for a caught exception: binding errors as they are, others with a traceback.
void PushError(lua_State* L, const std::exception& e);

// Runs a binding function, turning every C++ exception into a script error raised after all C++ scopes
// of the call have been left. (Lua's own errors are not std::exceptions and pass through untouched.)
template <lua_CFunction Impl>
int Guarded(lua_State* L) {
  {
    CallScope scope(L);
    try {
      return Impl(L);
    } catch (const std::exception& e) {
      PushError(L, e);
    }
  }
  return lua_error(L);
}

// The guarded binding function of a member's signatures; constructors always choose like overloads.
template <bool ForceInstance, bool Ctor, auto... Fs>
constexpr lua_CFunction DispatcherOf() {
  constexpr bool overloads =
      Ctor || kOverloadStyle<typename MakeEntry<Fs, ForceInstance>::type...> || (Unwrap<Fs>::kChosen || ...);
  return &Guarded<&Dispatch<overloads, typename MakeEntry<Fs, ForceInstance>::type...>>;
}

// ---- fields and properties

// Variables over std::atomic<T> read with load() and write with store() (seq_cst), as T.
template <class V>
struct Atomic : std::false_type {};
template <class V>
struct Atomic<std::atomic<V>> : std::true_type {
  using Value = V;
};

template <class V>
void PushVar(lua_State* L, const MemberInfo* m, V& var) {
  if constexpr (Atomic<std::remove_cv_t<V>>::value)
    PushResult<typename Atomic<std::remove_cv_t<V>>::Value>(L, m->rt, var.load());
  else
    PushResult<V&>(L, m->rt, var);
}

template <class V>
void SetVar(lua_State* L, int idx, const MemberInfo* m, V& var) {
  if constexpr (Atomic<V>::value)
    var.store(Conv<typename Atomic<V>::Value>::Get(L, idx, m));
  else
    var = Conv<V>::Get(L, idx, m);
}

template <class T, auto M>
int GetData(lua_State* L, void* obj, const MemberInfo* m) {
  using Tr = DataTraits<decltype(M)>;
  auto* c = static_cast<typename Tr::Class*>(static_cast<T*>(obj));
  PushVar(L, m, c->*M);
  return 1;
}

template <class T, auto M>
void SetData(lua_State* L, void* obj, int idx, const MemberInfo* m) {
  using Tr = DataTraits<decltype(M)>;
  auto* c = static_cast<typename Tr::Class*>(static_cast<T*>(obj));
  SetVar(L, idx, m, c->*M);
}

template <class T, auto G>
int GetVia(lua_State* L, void* obj, const MemberInfo* m) {
  using Tr = FnTraits<decltype(G)>;
  T* self = static_cast<T*>(obj);
  if constexpr (std::is_member_function_pointer_v<decltype(G)>) {
    PushResult<typename Tr::Ret>(L, m->rt, (static_cast<typename Tr::Class*>(self)->*G)());
  } else {
    using First = typename Rest<typename Tr::Args>::head;
    if constexpr (std::is_pointer_v<First>)
      PushResult<typename Tr::Ret>(L, m->rt, G(self));
    else
      PushResult<typename Tr::Ret>(L, m->rt, G(*self));
  }
  return 1;
}

template <class T, auto S>
void SetVia(lua_State* L, void* obj, int idx, const MemberInfo* m) {
  using Tr = FnTraits<decltype(S)>;
  T* self = static_cast<T*>(obj);
  if constexpr (std::is_member_function_pointer_v<decltype(S)>) {
    using V = typename Rest<typename Tr::Args>::head;
    auto v = Arg<V>::Get(L, idx, m);
    (static_cast<typename Tr::Class*>(self)->*S)(Arg<V>::Pass(v));
  } else {
    using Params = typename Rest<typename Tr::Args>::type;
    using V = typename Rest<Params>::head;
    using First = typename Rest<typename Tr::Args>::head;
    auto v = Arg<V>::Get(L, idx, m);
    if constexpr (std::is_pointer_v<First>)
      S(self, Arg<V>::Pass(v));
    else
      S(*self, Arg<V>::Pass(v));
  }
}

template <auto P>
int GetStaticVar(lua_State* L, void*, const MemberInfo* m) {
  PushVar(L, m, *P);
  return 1;
}
template <auto P>
void SetStaticVar(lua_State* L, void*, int idx, const MemberInfo* m) {
  SetVar(L, idx, m, *P);
}
template <auto G>
int GetStatic(lua_State* L, void*, const MemberInfo* m) {
  PushResult<typename FnTraits<decltype(G)>::Ret>(L, m->rt, G());
  return 1;
}
template <auto S>
void SetStatic(lua_State* L, void*, int idx, const MemberInfo* m) {
  using V = typename Rest<typename FnTraits<decltype(S)>::Args>::head;
  auto v = Arg<V>::Get(L, idx, m);
  S(Arg<V>::Pass(v));
}

// Untyped part of class registration (Binding.cpp).
class ClassBuilder {
 protected:
  enum class Kind { Class, Library, Hidden };
  ClassBuilder(State& s, TypeInfo* type, std::string_view module, std::string_view name, Kind kind);
  ClassBuilder(State& s, TypeInfo* type);  // an existing registration, for extension operations

  void SetBase(TypeInfo* base, void* (*toBase)(void*), void* (*fromBase)(void*));
  // Adds a closure over `m` to the class table (and, for instance members, the instance lookup table).
  void AddFunction(const char* name, lua_CFunction f, MemberInfo* m, bool instance);
  void AddMeta(const char* name, lua_CFunction f, MemberInfo* m);
  void AddProperty(const char* name, Property::Getter get, Property::Setter set, bool isStatic);
  MemberInfo* Member(const char* name, MemberInfo::Kind kind = MemberInfo::Kind::Method);

  State& state_;
  Runtime& rt_;
  TypeInfo* type_;
  bool library_ = false;
};

}  // namespace detail

template <class T>
class Class : private detail::ClassBuilder {
 public:
  // A component type joins the component kinds under its script name, so that scripts (and templates)
  // can add and find it by name (platform/engine/ComponentKinds.h).
  Class(State& s, std::string_view module, std::string_view name, bool library = false)
      : ClassBuilder(s, &TypeOf<T>(), module, name, library ? Kind::Library : Kind::Class) {
    if constexpr (std::is_base_of_v<engine::Component, T>) engine::ComponentKinds::Join<T>(std::string(name));
  }
  static Class Extend(State& s) { return Class(s); }
  // A hidden class (see above): objects cross, nothing is published.
  static Class Hidden(State& s, std::string_view module, std::string_view name) {
    return Class(s, module, name, Kind::Hidden);
  }

  template <class B>
  Class& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    void* (*down)(void*) = nullptr;
    if constexpr (std::is_polymorphic_v<B>)
      down = [](void* p) -> void* { return dynamic_cast<T*>(static_cast<B*>(p)); };
    SetBase(&TypeOf<B>(), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }, down);
    return *this;
  }

  template <auto... Fs>
  Class& New() {
    MemberInfo* m = Member("New", MemberInfo::Kind::Ctor);
    AddFunction("New", detail::DispatcherOf<false, true, Fs...>(), m, false);
    return *this;
  }

  template <auto... Fs>
  Class& Func(const char* name) {
    return Add<false, Fs...>(name);
  }

  template <auto... Fs>
  Class& Method(const char* name) {
    return Add<true, Fs...>(name);
  }

  template <auto... Fs>
  Class& Meta(const char* name) {
    AddMeta(name, detail::DispatcherOf<true, false, Fs...>(), Member(name));
    return *this;
  }

  template <auto M>
  Class& Field(const char* name) {
    AddProperty(name, &detail::GetData<T, M>, &detail::SetData<T, M>, false);
    return *this;
  }

  // A data member or a getter function, read-only.
  template <auto M>
  Class& ReadOnly(const char* name) {
    if constexpr (std::is_member_object_pointer_v<decltype(M)>)
      AddProperty(name, &detail::GetData<T, M>, nullptr, false);
    else
      AddProperty(name, &detail::GetVia<T, M>, nullptr, false);
    return *this;
  }

  template <auto G, auto S>
  Class& Prop(const char* name) {
    if constexpr (std::is_null_pointer_v<decltype(S)>)
      AddProperty(name, &detail::GetVia<T, G>, nullptr, false);
    else
      AddProperty(name, &detail::GetVia<T, G>, &detail::SetVia<T, S>, false);
    return *this;
  }

  template <auto P>
  Class& StaticField(const char* name) {
    if constexpr (std::is_const_v<std::remove_reference_t<decltype(*P)>>)
      AddProperty(name, &detail::GetStaticVar<P>, nullptr, true);
    else
      AddProperty(name, &detail::GetStaticVar<P>, &detail::SetStaticVar<P>, true);
    return *this;
  }

  template <auto G, auto S = nullptr>
  Class& StaticProp(const char* name) {
    if constexpr (std::is_null_pointer_v<decltype(S)>)
      AddProperty(name, &detail::GetStatic<G>, nullptr, true);
    else
      AddProperty(name, &detail::GetStatic<G>, &detail::SetStatic<S>, true);
    return *this;
  }

 private:
  explicit Class(State& s) : ClassBuilder(s, &TypeOf<T>()) {}
  Class(State& s, std::string_view module, std::string_view name, Kind kind)
      : ClassBuilder(s, &TypeOf<T>(), module, name, kind) {}

  template <bool ForceInstance, auto... Fs>
  Class& Add(const char* name) {
    constexpr bool instance = (detail::MakeEntry<Fs, ForceInstance>::kInstance || ...);
    AddFunction(name, detail::DispatcherOf<ForceInstance, false, Fs...>(), Member(name), instance);
    return *this;
  }
};

// A static library: functions and static fields only.
template <class T>
class Library : public Class<T> {
 public:
  Library(State& s, std::string_view module, std::string_view name) : Class<T>(s, module, name, true) {}
};

namespace detail {
class EnumBuilder {
 protected:
  EnumBuilder(State& s, EnumInfo* info, std::string_view module, std::string_view name, bool hidden);
  void AddValue(const char* name, int32_t value);
  State& state_;
  EnumInfo* info_;
  int values_ = LUA_NOREF;  // registry ref: name -> value; none for a hidden enumeration
};

template <class E, bool Hidden>
class EnumRegistration : private EnumBuilder {
 public:
  static_assert(std::is_enum_v<E>);
  EnumRegistration(State& s, std::string_view module, std::string_view name)
      : EnumBuilder(s, &EnumOf<E>(), module, name, Hidden) {}
  EnumRegistration& Value(const char* name, E v) {
    AddValue(name, static_cast<int32_t>(v));
    return *this;
  }
};
}  // namespace detail

template <class E>
using Enum = detail::EnumRegistration<E, false>;
// A hidden enumeration (see above): values cross and print their names; no table, no IntToEnum.
template <class E>
using HiddenEnum = detail::EnumRegistration<E, true>;

}  // namespace script
