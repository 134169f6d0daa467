/*
 * Turns type registrations into Lua tables and answers the lookups scripts then make on them. Each
 * class has a class table, a table of static properties, a table of instance members and a
 * metatable for its boxed objects, all held through registry references. Functions are stored as
 * closures and properties as light userdata, and the index functions tell the two apart by that
 * Lua type. Names missing from a class are sought along its bases at access time, so a base may be
 * registered after its derived class. Failures are thrown as C++ exceptions, which the guard
 * around the binding functions turns into script errors.
 */
#include "platform/script/Binding.h"

#include <cstdio>

namespace script {

// ---- error texts

std::string DescribeValue(lua_State* L, int idx) {
  if (Box* b = ToBox(L, idx)) {
    const std::string& n = b->type->fullName;
    return b->Alive() ? n : "destroyed " + n;
  }
  if (EnumBox* e = ToEnumBox(L, idx)) return e->info->fullName;
  if (lua_type(L, idx) == kTypeCdata) {
    switch (Runtime::Of(L)->CdataKind(L, idx)) {
      case Runtime::Cdata::Int64: return "int64";
      case Runtime::Cdata::UInt64: return "uint64";
      default: return "cdata";
    }
  }
  if (lua_type(L, idx) == LUA_TNONE) return "no value";
  return luaL_typename(L, idx);
}

void ThrowBadArg(lua_State* L, int idx, const MemberInfo* m, const std::string& expected) {
  // The caller may pass the marker kMemberInUpvalue instead of a real pointer, so it has to be
  // resolved before the null test and before m is read.
  m = MemberOf(L, m);
  std::string got = DescribeValue(L, idx);
  if (!m) throw ArgError("bad value (" + expected + " expected, got " + got + ")");
  // A field error leaves out the index, since the value's stack position means nothing to the
  // script's author. For instance methods the index counts the object as 1, so the first argument
  // after a colon call is #2.
  switch (m->kind) {
    case MemberInfo::Kind::Field:
      throw ArgError("bad value for " + m->fullName + " (" + expected + " expected, got " + got + ")");
    case MemberInfo::Kind::Ctor:
      throw ArgError("bad argument #" + std::to_string(idx) + " to ctor method: " + m->fullName + " (" + expected +
                     " expected, got " + got + ")");
    case MemberInfo::Kind::Method:
      break;
  }
  throw ArgError("bad argument #" + std::to_string(idx) + " to method: " + m->fullName + " (" + expected +
                 " expected, got " + got + ")");
}

void ThrowBadArg(lua_State* L, int idx, const MemberInfo* m, const char* expected) {
  ThrowBadArg(L, idx, m, std::string(expected));
}

namespace detail {

// Both counts include the object: an instance method with one parameter, called as obj:f(),
// reports expected 2, got 1. Reads m directly, so callers resolve the marker first.
void ThrowCount(const MemberInfo* m, int expected, int got) {
  const char* what = m->kind == MemberInfo::Kind::Ctor ? "ctor method" : "method";
  throw ArgError(std::string("wrong number of arguments to ") + what + ": " + m->fullName + " (expected " +
                 std::to_string(expected) + ", got " + std::to_string(got) + ")");
}

void ThrowNoOverload(const MemberInfo* m) {
  const char* what = m->kind == MemberInfo::Kind::Ctor ? "invalid arguments to ctor method: " : "invalid arguments to method: ";
  throw ArgError(what + m->fullName);
}

void PushError(lua_State* L, const std::exception& e) {
  if (dynamic_cast<const ArgError*>(&e)) {
    lua_pushstring(L, e.what());
    return;
  }
  // An error that already carries a traceback passes through unchanged; otherwise each
  // script-to-host boundary it crosses would append another one.
  if (auto* se = dynamic_cast<const Error*>(&e); se && se->traced()) {
    lua_pushstring(L, e.what());
    return;
  }
  // Level 1 starts the traceback at the caller, leaving out the binding function itself.
  luaL_traceback(L, L, e.what(), 1);
}

}  // namespace detail

namespace {

std::string fullNameOf(std::string_view module, std::string_view name) {
  return module.empty() ? std::string(name) : std::string(module) + "." + std::string(name);
}

// Pushes the module table, creating the nested tables of its path.
void pushModule(lua_State* L, std::string_view module) {
  // An empty module path skips the loop and leaves the globals table as the result.
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  while (!module.empty()) {
    // For "A.B" the first pass takes "A" and leaves "B"; the second finds no dot, takes the rest
    // and ends the loop.
    size_t dot = module.find('.');
    std::string seg(module.substr(0, dot));
    module = dot == std::string_view::npos ? std::string_view{} : module.substr(dot + 1);
    lua_pushlstring(L, seg.data(), seg.size());
    lua_rawget(L, -2);
    // Any value on the path that is not a table is replaced by a new one.
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushlstring(L, seg.data(), seg.size());
      lua_pushvalue(L, -2);
      lua_rawset(L, -4);
    }
    // Drops the parent, so that one table is left on the stack however deep the path is.
    lua_remove(L, -2);
  }
}

// Pushes module[name], made a table if it is not one yet (an enumeration may have made it first).
void pushTypeTable(lua_State* L, std::string_view module, std::string_view name) {
  pushModule(L, module);
  lua_pushlstring(L, name.data(), name.size());
  lua_rawget(L, -2);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushlstring(L, name.data(), name.size());
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
  }
  lua_remove(L, -2);
}

Property* propertyAt(lua_State* L, int idx) { return static_cast<Property*>(lua_touserdata(L, idx)); }

// Looks key (at 2) up in the bases' member tables and caches a hit in the own table (upvalue 1).
// Leaves the hit, or nil, on the stack.
void inheritedMember(lua_State* L) {
  // Both closures that call this, inheritedIndex and instanceNewIndex, must be created with the
  // upvalues members, type, runtime in that order.
  auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
  auto* rt = static_cast<Runtime*>(lua_touserdata(L, lua_upvalueindex(3)));
  for (const TypeInfo* b = type->base; b; b = b->base) {
    Runtime::ClassSlot* slot = rt->Slot(b);
    // An unregistered base has no slot; it is passed over and the walk continues with its own
    // base.
    if (!slot) continue;
    lua_rawgeti(L, LUA_REGISTRYINDEX, slot->members);
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (!lua_isnil(L, -1)) {
      // After this copy the bases are no longer asked for the key, so replacing the member on a
      // base later does not reach this class. Misses are not cached, so members added later are
      // still found.
      lua_pushvalue(L, 2);
      lua_pushvalue(L, -2);
      lua_rawset(L, lua_upvalueindex(1));
      return;
    }
    lua_pop(L, 1);
  }
  lua_pushnil(L);
}

void* liveObject(lua_State* L, const Property* p) {
  Box* b = ToBox(L, 1);
  if (!b || !b->Alive()) throw ArgError("attempt to index " + p->name + " on a nil value");
  // A property found through inheritance belongs to a base, whose part of the object may lie at
  // another address; the accessors cast straight from void*, so they need the owner's pointer.
  return CastTo(b, p->owner);
}

std::string keyText(lua_State* L, int idx) {
  // The type is tested first because lua_tostring would turn a number key into a string in place.
  // A key of 5 is therefore reported as "number".
  return lua_type(L, idx) == LUA_TSTRING ? std::string(lua_tostring(L, idx)) : DescribeValue(L, idx);
}

// Instance __index is a Lua function, so that the interpreter's compiler can turn a method lookup into a
// table read inside its traces; only properties and first-time inherited lookups call into C.
const char* kInstanceIndex = R"(
local members, getProperty, inherited, type = ...
return function(obj, key)
  local m = members[key]
  if m == nil then
    m = inherited(obj, key)
    if m == nil then return nil end
  end
  if type(m) == "function" then return m end
  return getProperty(obj, m)
end
)";

// (object, key) -> the inherited member, cached in the own table; upvalues: members, type, runtime.
int inheritedIndex(lua_State* L) {
  inheritedMember(L);
  return 1;
}

// (object, property) -> the property's value.
int getProperty(lua_State* L) {
  // The Lua __index passes the property as its second argument. Nothing is read from upvalues,
  // which lets all classes share one function.
  Property* p = propertyAt(L, 2);
  return p->get(L, liveObject(L, p), &p->member);
}

// Instance __newindex (object, key, value).
int instanceNewIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    inheritedMember(L);
  }
  auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
  // Objects take no new keys, unlike class tables: a property is set, a missing name is an error
  // and anything else found is a method.
  switch (lua_type(L, -1)) {
    case LUA_TLIGHTUSERDATA: {
      Property* p = propertyAt(L, -1);
      // Runs before the read-only test, so a destroyed object gives the nil-index error even for a
      // read-only property.
      void* obj = liveObject(L, p);
      if (!p->set) throw ArgError(p->member.fullName + " is read-only");
      p->set(L, obj, 3, &p->member);
      return 0;
    }
    case LUA_TNIL:
      throw ArgError(type->fullName + " has no field or property " + keyText(L, 2));
    default:
      throw ArgError("cannot assign to method " + type->fullName + "." + keyText(L, 2));
  }
}

// Class table __index (table, key); upvalues: static properties, type, runtime.
int classIndex(lua_State* L) {
  // Lua calls this only for keys absent from the class table itself, so the class's own functions
  // are found without it.
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  if (lua_type(L, -1) == LUA_TLIGHTUSERDATA) {
    Property* p = propertyAt(L, -1);
    return p->get(L, nullptr, &p->member);
  }
  lua_pop(L, 1);
  auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
  auto* rt = static_cast<Runtime*>(lua_touserdata(L, lua_upvalueindex(3)));
  for (const TypeInfo* b = type->base; b; b = b->base) {
    if (Runtime::ClassSlot* slot = rt->Slot(b)) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, slot->classTable);
      lua_pushvalue(L, 2);
      // Must not be a raw read: the metatable of the base's class table is what finds static
      // properties and bases further up.
      lua_gettable(L, -2);  // the base's own __index continues up the chain
      return 1;
    }
  }
  lua_pushnil(L);
  return 1;
}

// Class table __newindex (table, key, value): static properties; other keys are stored in the table, so
// scripts may add their own helpers to a class table.
int classNewIndex(lua_State* L) {
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  if (lua_type(L, -1) == LUA_TLIGHTUSERDATA) {
    Property* p = propertyAt(L, -1);
    if (!p->set) throw ArgError(p->member.fullName + " is read-only");
    p->set(L, nullptr, 3, &p->member);
    return 0;
  }
  lua_pop(L, 1);
  // A plain lua_settable would call this same __newindex again without end. Once stored, the key
  // is present in the table and later writes to it bypass this function.
  lua_rawset(L, 1);
  return 0;
}

int defaultToString(lua_State* L) {
  Box* b = ToBox(L, 1);
  if (!b) {
    lua_pushliteral(L, "userdata");
    return 1;
  }
  if (!b->Alive()) {
    lua_pushliteral(L, "null");
    return 1;
  }
  if (b->type->asObject) {
    std::string s = b->type->asObject(b->ptr)->GetName() + " (" + b->type->fullName + ")";
    lua_pushlstring(L, s.data(), s.size());
  } else {
    lua_pushlstring(L, b->type->fullName.data(), b->type->fullName.size());
  }
  return 1;
}

// Engine objects: equal when they are the same object, or when both are destroyed.
int engineEq(lua_State* L) {
  Box* a = ToBox(L, 1);
  Box* b = ToBox(L, 2);
  bool eq = false;
  if (a && b) {
    // Liveness is settled before the pointers are used. A live object never equals a destroyed
    // one.
    if (!a->Alive() || !b->Alive())
      eq = !a->Alive() && !b->Alive();
    else if (a->type->asObject && b->type->asObject)
      eq = a->type->asObject(a->ptr) == b->type->asObject(b->ptr);
  }
  lua_pushboolean(L, eq);
  return 1;
}

// ---- enumerations

int enumToString(lua_State* L) {
  EnumBox* b = ToEnumBox(L, 1);
  if (!b) return 0;
  auto it = b->info->names.find(b->value);
  // A value without a registered name prints as its number, so an unnamed 7 gives "7".
  std::string s = it != b->info->names.end() ? it->second : std::to_string(b->value);
  lua_pushlstring(L, s.data(), s.size());
  return 1;
}

int enumToInt(lua_State* L) {
  EnumBox* b = ToEnumBox(L, 1);
  if (!b) throw ArgError("bad argument #1 to method: ToInt (enumeration value expected, got " + DescribeValue(L, 1) + ")");
  lua_pushnumber(L, b->value);
  return 1;
}

// IntToEnum(n); upvalue: the member info (its runtime), the enumeration.
int intToEnum(lua_State* L) {
  auto* m = static_cast<const MemberInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  auto* e = static_cast<const EnumInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
  if (lua_gettop(L) != 1) detail::ThrowCount(m, 1, lua_gettop(L));
  // The number is not checked against the registered names; unnamed values are boxed too.
  int32_t v = Conv<int32_t>::Get(L, 1, m);
  m->rt->PushEnum(L, e, v);
  return 1;
}

int enumReadOnly(lua_State* L) {
  auto* e = static_cast<const EnumInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  throw ArgError("enumeration " + e->fullName + " is read-only");
}

// Takes its upvalues from the top of the stack. F runs as a direct call inside the guard, so
// lua_upvalueindex still refers to this closure.
template <lua_CFunction F>
void pushGuarded(lua_State* L, int upvalues) {
  lua_pushcclosure(L, &detail::Guarded<F>, upvalues);
}

}  // namespace

namespace detail {

ClassBuilder::ClassBuilder(State& s, TypeInfo* type, std::string_view module, std::string_view name, Kind kind)
    : state_(s), rt_(s.runtime()), type_(type), library_(kind == Kind::Library) {
  lua_State* L = s.L();
  int top = lua_gettop(L);
  std::string full = fullNameOf(module, name);
  // Registering a type again under the same name is accepted and reuses its slot; a second name is
  // refused, since error texts and members are built from the first.
  if (!type->fullName.empty() && type->fullName != full)
    throw Error("type " + type->fullName + " is already registered as another name: " + full);
  type->name = std::string(name);
  type->fullName = full;
  Runtime::ClassSlot& slot = rt_.EnsureSlot(type);

  if (kind == Kind::Hidden)
    lua_newtable(L);  // the class table exists for the lookups of derived classes, unpublished
  else
    pushTypeTable(L, module, name);
  // On a repeated registration the old reference is released before the slot takes the new one.
  if (slot.classTable != LUA_NOREF) luaL_unref(L, LUA_REGISTRYINDEX, slot.classTable);
  lua_pushvalue(L, -1);
  slot.classTable = luaL_ref(L, LUA_REGISTRYINDEX);

  lua_newtable(L);  // the class table's metatable
  // Static properties live outside the class table. Stored inside it, a read would return the bare
  // light userdata and never reach __index.
  lua_rawgeti(L, LUA_REGISTRYINDEX, slot.staticProps);
  lua_pushlightuserdata(L, type);
  lua_pushlightuserdata(L, &rt_);
  pushGuarded<classIndex>(L, 3);
  lua_setfield(L, -2, "__index");
  lua_rawgeti(L, LUA_REGISTRYINDEX, slot.staticProps);
  pushGuarded<classNewIndex>(L, 1);
  lua_setfield(L, -2, "__newindex");
  lua_setmetatable(L, -2);

  lua_rawgeti(L, LUA_REGISTRYINDEX, slot.meta);
  // The chunk is loaded for each class so that the returned function closes over that class's own
  // tables. The four values pushed next must follow the order of the chunk's first line: members,
  // getProperty, inherited, type.
  if (luaL_loadstring(L, kInstanceIndex) != 0) throw Error(lua_tostring(L, -1));
  lua_rawgeti(L, LUA_REGISTRYINDEX, slot.members);
  rt_.PushSharedFunction(L, &Guarded<getProperty>);
  lua_rawgeti(L, LUA_REGISTRYINDEX, slot.members);
  lua_pushlightuserdata(L, type);
  lua_pushlightuserdata(L, &rt_);
  pushGuarded<inheritedIndex>(L, 3);
  lua_getglobal(L, "type");
  lua_call(L, 4, 1);
  lua_setfield(L, -2, "__index");
  lua_rawgeti(L, LUA_REGISTRYINDEX, slot.members);
  lua_pushlightuserdata(L, type);
  lua_pushlightuserdata(L, &rt_);
  pushGuarded<instanceNewIndex>(L, 3);
  lua_setfield(L, -2, "__newindex");
  // Only a default: AddMeta writes to the same metatable, so a later "__tostring" replaces it.
  lua_pushcfunction(L, defaultToString);
  lua_setfield(L, -2, "__tostring");
  if (type->engineObject) {
    rt_.PushSharedFunction(L, engineEq);  // one function object for all engine types, as __eq requires
    lua_setfield(L, -2, "__eq");
  }
  lua_settop(L, top);
}

ClassBuilder::ClassBuilder(State& s, TypeInfo* type) : state_(s), rt_(s.runtime()), type_(type) {
  // The message uses the C++ type name because an unregistered type may have no script name yet.
  if (!rt_.Slot(type)) throw Error(std::string("cannot extend unregistered type ") + type->cppType->name());
}

void ClassBuilder::SetBase(TypeInfo* base, void* (*toBase)(void*), void* (*fromBase)(void*)) {
  if (type_->base && type_->base != base) throw Error("type " + type_->fullName + " already has another base");
  type_->base = base;
  type_->toBase = toBase;
  // Null when the base is not polymorphic, as dynamic_cast cannot go down from it; the upward cast
  // still works.
  if (!fromBase) return;
  // Keeps one entry per derived type when the same base is declared again.
  for (auto& d : base->derived)
    if (d.info == type_) return;
  base->derived.push_back({type_->cppType, type_, fromBase});
}

MemberInfo* ClassBuilder::Member(const char* name, MemberInfo::Kind kind) {
  return rt_.NewMember(type_->fullName + "." + name, kind);
}

void ClassBuilder::AddFunction(const char* name, lua_CFunction f, MemberInfo* m, bool instance) {
  if (library_ && m->kind == MemberInfo::Kind::Ctor) throw Error("static library " + type_->fullName + " has no New");
  lua_State* L = state_.L();
  Runtime::ClassSlot* slot = rt_.Slot(type_);
  lua_rawgeti(L, LUA_REGISTRYINDEX, slot->classTable);
  lua_pushlightuserdata(L, m);
  // The member info becomes upvalue 1, where the dispatcher looks it up for error texts and the
  // runtime.
  lua_pushcclosure(L, f, 1);
  lua_pushstring(L, name);
  lua_pushvalue(L, -2);
  // Raw, because lua_setfield would run the class table's __newindex, which may set a static
  // property of that name instead.
  lua_rawset(L, -4);
  // Stored in both tables, so that T.f(obj) and obj:f() reach the same closure.
  if (instance) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, slot->members);
    lua_pushvalue(L, -2);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
  }
  lua_pop(L, 2);
}

void ClassBuilder::AddMeta(const char* name, lua_CFunction f, MemberInfo* m) {
  lua_State* L = state_.L();
  lua_rawgeti(L, LUA_REGISTRYINDEX, rt_.Slot(type_)->meta);
  lua_pushlightuserdata(L, m);
  lua_pushcclosure(L, f, 1);
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
}

void ClassBuilder::AddProperty(const char* name, Property::Getter get, Property::Setter set, bool isStatic) {
  lua_State* L = state_.L();
  // A static property has no owner, and its accessors are called with a null object.
  Property* p = rt_.NewProperty(*Member(name, MemberInfo::Kind::Field), name, isStatic ? nullptr : type_);
  p->get = get;
  p->set = set;
  Runtime::ClassSlot* slot = rt_.Slot(type_);
  lua_rawgeti(L, LUA_REGISTRYINDEX, isStatic ? slot->staticProps : slot->members);
  // Lua holds just the address, so the property has to outlive the tables that refer to it. Its
  // light userdata type is what marks it as a property during lookup.
  lua_pushlightuserdata(L, p);
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
}

EnumBuilder::EnumBuilder(State& s, EnumInfo* info, std::string_view module, std::string_view name, bool hidden)
    : state_(s), info_(info) {
  lua_State* L = s.L();
  Runtime& rt = s.runtime();
  int top = lua_gettop(L);
  info->name = std::string(name);
  info->fullName = fullNameOf(module, name);
  Runtime::EnumSlot& slot = rt.EnsureEnum(info);

  lua_rawgeti(L, LUA_REGISTRYINDEX, slot.meta);
  lua_pushcfunction(L, enumToString);
  lua_setfield(L, -2, "__tostring");
  lua_newtable(L);
  pushGuarded<enumToInt>(L, 0);
  lua_setfield(L, -2, "ToInt");
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);
  // A hidden enumeration keeps values_ at LUA_NOREF, which AddValue tests before publishing a
  // name.
  if (hidden) return;

  pushTypeTable(L, module, name);
  lua_pushlightuserdata(L, rt.NewMember(info->fullName + ".IntToEnum"));
  lua_pushlightuserdata(L, info);
  pushGuarded<intToEnum>(L, 2);
  lua_setfield(L, -2, "IntToEnum");
  lua_newtable(L);  // metatable: values by name, read-only
  // Values sit behind __index rather than in the enumeration table, so assigning to an existing
  // name also reaches __newindex and is refused.
  lua_newtable(L);
  lua_pushvalue(L, -1);
  values_ = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_setfield(L, -2, "__index");
  lua_pushlightuserdata(L, info);
  pushGuarded<enumReadOnly>(L, 1);
  lua_setfield(L, -2, "__newindex");
  lua_setmetatable(L, -2);
  lua_settop(L, top);
}

void EnumBuilder::AddValue(const char* name, int32_t value) {
  lua_State* L = state_.L();
  // The first name given to a number is kept for printing. If Low and Min are both 1 and Low comes
  // first, both names are published but each prints "Low".
  info_->names.emplace(value, name);
  if (values_ == LUA_NOREF) return;
  lua_rawgeti(L, LUA_REGISTRYINDEX, values_);
  state_.runtime().PushEnum(L, info_, value);
  // Writes to the table behind __index, not the published one, so the read-only guard is not
  // triggered.
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
}

}  // namespace detail

}  // namespace script
