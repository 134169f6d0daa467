// Per-state bookkeeping of the binding layer: registered types, object boxes and their identity cache,
// enumeration values and LuaJIT's 64-bit integers.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/script/Error.h"
#include "platform/script/Lua.h"
#include "platform/script/Ref.h"

namespace script {

class Runtime;

// What the binding layer knows of one C++ type, process-wide (registration fills in the names and base).
struct TypeInfo {
  struct Derived {
    const std::type_info* type;
    TypeInfo* info;
    void* (*fromBase)(void*);  // checked downcast from the base's pointer; null when not of that type
  };

  const std::type_info* cppType = nullptr;
  std::string fullName;  // "Yorvu.Quorlin.SocketBase.Packet"
  std::string name;      // "Packet"
  TypeInfo* base = nullptr;
  void* (*toBase)(void*) = nullptr;
  engine::Object* (*asObject)(void*) = nullptr;  // engine objects only
  std::vector<Derived> derived;
  bool engineObject = false;
  int id = 0;  // dense index into each runtime's class slots
};

int NextTypeId();

template <class T>
TypeInfo& TypeOf() {
  static TypeInfo info = [] {
    TypeInfo t;
    t.cppType = &typeid(T);
    t.engineObject = std::is_base_of_v<engine::Object, T>;
    if constexpr (std::is_base_of_v<engine::Object, T>)
      t.asObject = [](void* p) -> engine::Object* { return static_cast<T*>(p); };
    t.id = NextTypeId();
    return t;
  }();
  return info;
}

inline constexpr uint32_t kBoxMagic = 0x5A56424Fu;
inline constexpr uint32_t kEnumMagic = 0x5A56454Eu;

// The user data of an object in scripts. Engine objects are held by their life token and read as none
// once destroyed; host objects are shared and kept alive by the box.
struct Box {
  uint32_t magic = kBoxMagic;
  const TypeInfo* type = nullptr;  // most-derived registered type of the object
  void* ptr = nullptr;             // the object, as `type`
  const engine::Life* life = nullptr;
  std::shared_ptr<void> keep;

  bool Alive() const { return ptr != nullptr && (life == nullptr || life->alive); }
};

inline Box* ToBox(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TUSERDATA || lua_objlen(L, idx) != sizeof(Box)) return nullptr;
  Box* b = static_cast<Box*>(lua_touserdata(L, idx));
  return b->magic == kBoxMagic ? b : nullptr;
}

inline bool IsA(const TypeInfo* t, const TypeInfo* target) {
  for (; t; t = t->base)
    if (t == target) return true;
  return false;
}

// The box's object as `target` (a registered base of its type), or null when it is not one.
inline void* CastTo(const Box* b, const TypeInfo* target) {
  const TypeInfo* t = b->type;
  void* p = b->ptr;
  while (t != target) {
    if (!t->base) return nullptr;
    p = t->toBase(p);
    t = t->base;
  }
  return p;
}

// An enumeration, process-wide.
struct EnumInfo {
  std::string fullName;
  std::string name;
  std::unordered_map<int32_t, std::string> names;  // first registered name of each value
  int id = 0;
};

template <class E>
EnumInfo& EnumOf() {
  static EnumInfo info = [] {
    EnumInfo e;
    e.id = NextTypeId();
    return e;
  }();
  return info;
}

struct EnumBox {
  uint32_t magic = kEnumMagic;
  const EnumInfo* info;
  int32_t value;
};

inline EnumBox* ToEnumBox(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TUSERDATA || lua_objlen(L, idx) != sizeof(EnumBox)) return nullptr;
  EnumBox* b = static_cast<EnumBox*>(lua_touserdata(L, idx));
  return b->magic == kEnumMagic ? b : nullptr;
}

// A registered member: what its error texts name.
struct MemberInfo {
  enum class Kind { Method, Ctor, Field };
  Runtime* rt;
  std::string fullName;  // "Yorvu.Quorlin.SocketBase.Packet.WriteInt", "...Packet.New"
  Kind kind = Kind::Method;
};

// Binding functions pass this instead of their member info: it is read from the function's first upvalue
// only when needed (errors, object results), which keeps that read off the common path.
inline const MemberInfo* const kMemberInUpvalue = reinterpret_cast<const MemberInfo*>(uintptr_t{1});

inline const MemberInfo* MemberOf(lua_State* L, const MemberInfo* m) {
  return m == kMemberInUpvalue ? static_cast<const MemberInfo*>(lua_touserdata(L, lua_upvalueindex(1))) : m;
}

// A field or property of a class; scripts see it through the instance (or class) index functions.
struct Property {
  using Getter = int (*)(lua_State* L, void* obj, const MemberInfo* m);
  using Setter = void (*)(lua_State* L, void* obj, int valueIdx, const MemberInfo* m);
  MemberInfo member;
  std::string name;
  const TypeInfo* owner = nullptr;  // null for static properties
  Getter get = nullptr;
  Setter set = nullptr;
};

class Runtime {
 public:
  struct ClassSlot {
    int classTable = LUA_NOREF;   // what scripts see under the type's name
    int members = LUA_NOREF;      // instance functions and properties, inherited ones cached on first use
    int meta = LUA_NOREF;         // metatable of instances
    int staticProps = LUA_NOREF;  // static properties of the class table
    bool registered = false;
  };

  explicit Runtime(lua_State* L);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime* Of(lua_State* L);
  lua_State* L() const { return L_; }
  const std::shared_ptr<StateLife>& life() const { return life_; }
  // Makes every reference inert; called before the state closes.
  void MarkDisposed();

  ClassSlot* Slot(const TypeInfo* t) {
    if (t->id >= static_cast<int>(slots_.size())) return nullptr;
    ClassSlot* s = &slots_[t->id];
    return s->registered ? s : nullptr;
  }
  ClassSlot& EnsureSlot(const TypeInfo* t);

  // Pushes the object by its most-derived registered type; the same object always gives the same value.
  template <class T>
  void PushObject(lua_State* L, T* p);
  template <class T>
  void PushShared(lua_State* L, const std::shared_ptr<T>& p);

  void PushInt64(lua_State* L, int64_t v);
  void PushUInt64(lua_State* L, uint64_t v);
  enum class Cdata { None, Int64, UInt64 };
  Cdata CdataKind(lua_State* L, int idx);

  struct EnumSlot {
    int intern = LUA_NOREF;  // weak-valued: integer -> the one value of that integer
    int meta = LUA_NOREF;    // metatable of the enumeration's values
  };
  EnumSlot* FindEnum(const EnumInfo* e) {
    auto it = enums_.find(e->id);
    return it == enums_.end() ? nullptr : &it->second;
  }
  EnumSlot& EnsureEnum(const EnumInfo* e);
  // Values are interned per (enumeration, integer), so scripts compare them with ==.
  void PushEnum(lua_State* L, const EnumInfo* e, int32_t value);

  // Pushes the one function object of f in this state (metamethods such as __eq must be the same
  // object in every metatable for the interpreter to use them).
  void PushSharedFunction(lua_State* L, lua_CFunction f);

  MemberInfo* NewMember(std::string fullName, MemberInfo::Kind kind = MemberInfo::Kind::Method);
  Property* NewProperty(const MemberInfo& m, std::string name, const TypeInfo* owner);

  // A script function that calls fn with self as its first argument, then its own arguments.
  Ref BindFirst(const Ref& fn, const Ref& self);

  // Hooks run when the state is disposed, before its references turn inert, so that host layers can
  // drop what holds script values while the state still runs (hooks may call scripts). A hook removed
  // by an earlier hook does not run. Returns an id for RemoveDisposeHook.
  int AddDisposeHook(std::function<void()> hook);
  void RemoveDisposeHook(int id);
  // Called by the state's disposal.
  void RunDisposeHooks();

 private:
  template <class T>
  static void Resolve(T* p, const TypeInfo*& type, void*& ptr);
  void PushBox(lua_State* L, const TypeInfo* type, void* ptr, void* key, const engine::Life* life,
               std::shared_ptr<void> keep);

  lua_State* L_;
  std::shared_ptr<StateLife> life_;
  std::vector<ClassSlot> slots_;
  std::unordered_map<int, EnumSlot> enums_;  // by enum id
  std::deque<MemberInfo> members_;
  std::deque<Property> props_;
  int cache_ = LUA_NOREF;  // weak-valued: object key -> user data
  int sharedFns_ = LUA_NOREF;
  int binder_ = LUA_NOREF;  // (fn, self) -> function(...) return fn(self, ...) end
  std::map<int, std::function<void()>> disposeHooks_;
  int nextHook_ = 0;
  // 64-bit integers: LuaJIT boxes them as FFI values; made by Lua helpers over shared slots.
  int pushInt64_ = LUA_NOREF, pushUInt64_ = LUA_NOREF, kindOf_ = LUA_NOREF;
  int64_t* int64Slot_ = nullptr;
  uint64_t* uint64Slot_ = nullptr;
  int ctypeOffset_ = 0;  // where a value's FFI type id sits before its payload; 0 when unknown
  uint16_t ctypeInt64_ = 0, ctypeUInt64_ = 0;
};

// The runtime of the script that is calling into the host on this thread, during a binding function
// (the guard of every registered member sets it), or null outside script calls. Host layers use it to tie
// what a script call sets up to the life of that script state.
Runtime* CallingRuntime();

namespace detail {
// The state of the innermost binding call on this thread.
inline thread_local lua_State* t_calling = nullptr;
struct CallScope {
  lua_State* prev;
  explicit CallScope(lua_State* L) : prev(t_calling) { t_calling = L; }
  ~CallScope() { t_calling = prev; }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;
};
}  // namespace detail

// Walks from the static type down to the most-derived registered type of the object.
template <class T>
void Runtime::Resolve(T* p, const TypeInfo*& type, void*& ptr) {
  type = &TypeOf<T>();
  ptr = p;
  if constexpr (std::is_polymorphic_v<T>) {
    if (typeid(*p) == typeid(T)) return;
    for (bool descended = true; descended;) {
      descended = false;
      for (auto& d : type->derived) {
        if (void* q = d.fromBase(ptr)) {
          type = d.info;
          ptr = q;
          descended = true;
          break;
        }
      }
    }
  }
}

// The identity of an object in the cache: its most-derived address, whatever base it was pushed as.
template <class T>
void* IdentityOf(T* p) {
  if constexpr (std::is_polymorphic_v<T>)
    return dynamic_cast<void*>(p);
  else
    return p;
}

template <class T>
void Runtime::PushObject(lua_State* L, T* p) {
  if constexpr (!std::is_base_of_v<engine::Object, T>)
    static_assert(requires { p->shared_from_this(); },
                  "host objects pushed by pointer must derive from std::enable_shared_from_this");
  if (p == nullptr) {
    lua_pushnil(L);
    return;
  }
  if constexpr (std::is_base_of_v<engine::Object, T>) {
    if (!p->IsAlive()) {
      lua_pushnil(L);
      return;
    }
    const TypeInfo* type;
    void* ptr;
    Resolve(p, type, ptr);
    PushBox(L, type, ptr, IdentityOf(p), p->LifeToken().get(), p->LifeToken());
  } else {
    PushShared(L, std::shared_ptr<T>(p->shared_from_this(), p));  // keeps T as the static type
  }
}

template <class T>
void Runtime::PushShared(lua_State* L, const std::shared_ptr<T>& p) {
  if constexpr (std::is_base_of_v<engine::Object, T>) {
    PushObject(L, p.get());
  } else {
    if (!p) {
      lua_pushnil(L);
      return;
    }
    const TypeInfo* type;
    void* ptr;
    Resolve(p.get(), type, ptr);
    void* key = IdentityOf(p.get());
    PushBox(L, type, ptr, key, nullptr, std::shared_ptr<void>(p, key));
  }
}

}  // namespace script
