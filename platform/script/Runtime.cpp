/*
 * Keeps the registry tables through which host objects, enumeration values and 64-bit integers
 * reach one script state. The constructor files the runtime under a private registry key, where Of
 * finds it again from a lua_State. EnsureSlot or EnsureEnum must have run for a type before
 * PushBox or PushEnum can push it; otherwise they throw. Both pushers look in a weak-valued table
 * first, so that a value still in use is handed out again. Dispose hooks have to run before
 * MarkDisposed, which turns the references inert.
 */
#include "platform/script/Runtime.h"

#include <atomic>
#include <cstring>

#include "platform/engine/Log.h"

namespace script {

namespace {

// Types and enumerations draw from this one counter: with a type at 0, an enumeration at 1 and a
// type at 2, slot 1 of a runtime's class slots stays unregistered.
std::atomic<int> g_nextTypeId{0};
char g_runtimeKey;  // its address keys the runtime in the registry

// The Box lives in the interpreter's memory, so its destructor must be called by hand to release
// keep. Clearing magic makes ToBox reject the dead box, and a second run does nothing.
int boxGc(lua_State* L) {
  if (Box* b = ToBox(L, 1)) {
    b->~Box();
    b->magic = 0;
  }
  return 0;
}

// FFI helpers. The slots are FFI arrays whose storage the host writes before calling the pushers, which
// turns a C integer into LuaJIT's boxed 64-bit value without going through a double.
const char* kInt64Helpers = R"(
-- The state's own ffi module, through require: opening a second copy corrupts LuaJIT's heap.
local ffi = require("ffi")
local i64, u64 = ffi.new("int64_t[1]"), ffi.new("uint64_t[1]")
local ti, tu, istype = ffi.typeof("int64_t"), ffi.typeof("uint64_t"), ffi.istype
return i64, u64,
  function() return i64[0] end,
  function() return u64[0] end,
  function(v) if istype(ti, v) then return 1 elseif istype(tu, v) then return 2 end return 0 end,
  ffi.new("int64_t", 1), ffi.new("int64_t", 2), ffi.new("uint64_t", 3), ffi.new("double", 4)
)";

uint16_t ctypeAt(lua_State* L, int idx, int offset) {
  uint16_t id;
  std::memcpy(&id, static_cast<const char*>(lua_topointer(L, idx)) - offset, sizeof id);
  return id;
}

}  // namespace

int NextTypeId() { return g_nextTypeId++; }

Runtime* CallingRuntime() { return detail::t_calling ? Runtime::Of(detail::t_calling) : nullptr; }

std::shared_ptr<StateLife> LifeOf(lua_State* L) { return Runtime::Of(L)->life(); }

Runtime::Runtime(lua_State* L) : L_(L), life_(std::make_shared<StateLife>(StateLife{L, this, true})) {
  lua_pushlightuserdata(L, &g_runtimeKey);
  lua_pushlightuserdata(L, this);
  lua_rawset(L, LUA_REGISTRYINDEX);

  // With strong values the cache would keep every pushed box, and the object it shares, until the
  // state closes.
  lua_newtable(L);
  lua_newtable(L);
  lua_pushliteral(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  cache_ = luaL_ref(L, LUA_REGISTRYINDEX);

  int top = lua_gettop(L);
  if (luaL_loadstring(L, kInt64Helpers) != 0) throw Error(lua_tostring(L, -1));
  // The nine results start at base: two arrays, two pushers, the kind test, then four sample
  // values at base + 5 to base + 8.
  if (lua_pcall(L, 0, 9, 0) != 0) throw Error(lua_tostring(L, -1));
  int base = top + 1;
  int64Slot_ = static_cast<int64_t*>(const_cast<void*>(lua_topointer(L, base)));
  uint64Slot_ = static_cast<uint64_t*>(const_cast<void*>(lua_topointer(L, base + 1)));
  // The arrays must outlive the runtime: the pushers' upvalues hold them.
  lua_pushvalue(L, base + 2);
  pushInt64_ = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pushvalue(L, base + 3);
  pushUInt64_ = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pushvalue(L, base + 4);
  kindOf_ = luaL_ref(L, LUA_REGISTRYINDEX);
  // Learn where LuaJIT keeps a value's FFI type id; reading it directly spares a Lua call per 64-bit
  // argument. Without a consistent answer the Lua helper decides instead.
  for (int offset : {6, 2}) {
    uint16_t a = ctypeAt(L, base + 5, offset), b = ctypeAt(L, base + 6, offset);
    uint16_t u = ctypeAt(L, base + 7, offset), d = ctypeAt(L, base + 8, offset);
    // Two int64_t samples with different contents must agree, which shows the field does not
    // follow the value; uint64_t and double must differ from them and from each other. Ids 11, 11,
    // 12, 14 pass; 11, 11, 11, 14 do not.
    if (a == b && a != u && a != d && u != d && a != 0 && u != 0) {
      ctypeOffset_ = offset;
      ctypeInt64_ = a;
      ctypeUInt64_ = u;
      break;
    }
  }
  lua_settop(L, top);
}

// The state is closed (or closing) by now: only the references need to learn it.
Runtime::~Runtime() { life_->alive = false; }

void Runtime::MarkDisposed() { life_->alive = false; }

Runtime* Runtime::Of(lua_State* L) {
  lua_pushlightuserdata(L, &g_runtimeKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  auto* rt = static_cast<Runtime*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  if (!rt) throw Error("the script state has no binding runtime");
  return rt;
}

// Grows the vector to the type's id: id 5 in an empty one gives six slots, five of them
// unregistered. Growing may move the slots, so a returned reference must not be kept across a
// later call for another type.
Runtime::ClassSlot& Runtime::EnsureSlot(const TypeInfo* t) {
  if (t->id >= static_cast<int>(slots_.size())) slots_.resize(t->id + 1);
  ClassSlot& s = slots_[t->id];
  if (!s.registered) {
    lua_State* L = L_;
    lua_newtable(L);
    s.members = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_newtable(L);
    s.staticProps = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_newtable(L);
    lua_pushcfunction(L, boxGc);
    lua_setfield(L, -2, "__gc");
    s.meta = luaL_ref(L, LUA_REGISTRYINDEX);
    s.registered = true;
  }
  return s;
}

void Runtime::PushBox(lua_State* L, const TypeInfo* type, void* ptr, void* key, const engine::Life* life,
                      std::shared_ptr<void> keep) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, cache_);
  lua_pushlightuserdata(L, key);
  lua_rawget(L, -2);
  if (Box* b = ToBox(L, -1)) {
    // A dead engine object may share its address with a new one: only a live match is the same object.
    if (b->ptr == ptr && b->type == type && b->life == life && b->Alive()) {
      lua_remove(L, -2);
      return;
    }
  }
  lua_pop(L, 1);
  // Looked up before the user data is made, so that a throw leaves only the cache table to pop.
  ClassSlot* slot = Slot(type);
  if (!slot) {
    lua_pop(L, 1);
    throw Error("type " + (type->fullName.empty() ? std::string(type->cppType->name()) : type->fullName) +
                " is not registered with this script state");
  }
  void* mem = lua_newuserdata(L, sizeof(Box));
  Box* b = new (mem) Box;
  b->type = type;
  b->ptr = ptr;
  b->life = life;
  b->keep = std::move(keep);
  // The metatable follows the finished Box; set earlier, __gc could meet raw memory.
  lua_rawgeti(L, LUA_REGISTRYINDEX, slot->meta);
  lua_setmetatable(L, -2);
  lua_pushlightuserdata(L, key);
  lua_pushvalue(L, -2);
  lua_rawset(L, -4);
  lua_remove(L, -2);
}

// The slot is written just before the pusher reads it. 9007199254740993 arrives whole, where a
// double would give 9007199254740992.
void Runtime::PushInt64(lua_State* L, int64_t v) {
  *int64Slot_ = v;
  lua_rawgeti(L, LUA_REGISTRYINDEX, pushInt64_);
  lua_call(L, 0, 1);
}

void Runtime::PushUInt64(lua_State* L, uint64_t v) {
  *uint64Slot_ = v;
  lua_rawgeti(L, LUA_REGISTRYINDEX, pushUInt64_);
  lua_call(L, 0, 1);
}

Runtime::Cdata Runtime::CdataKind(lua_State* L, int idx) {
  if (lua_type(L, idx) != kTypeCdata) return Cdata::None;
  if (ctypeOffset_ != 0) {
    uint16_t id = ctypeAt(L, idx, ctypeOffset_);
    return id == ctypeInt64_ ? Cdata::Int64 : id == ctypeUInt64_ ? Cdata::UInt64 : Cdata::None;
  }
  // Made absolute before the pushes below shift it: with four values, -1 becomes 4.
  if (idx < 0) idx = lua_gettop(L) + idx + 1;
  lua_rawgeti(L, LUA_REGISTRYINDEX, kindOf_);
  lua_pushvalue(L, idx);
  lua_call(L, 1, 1);
  int k = static_cast<int>(lua_tointeger(L, -1));
  lua_pop(L, 1);
  return k == 1 ? Cdata::Int64 : k == 2 ? Cdata::UInt64 : Cdata::None;
}

// References into this map survive later insertions, unlike those to class slots.
Runtime::EnumSlot& Runtime::EnsureEnum(const EnumInfo* e) {
  EnumSlot& s = enums_[e->id];
  if (s.intern == LUA_NOREF) {
    lua_State* L = L_;
    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    s.intern = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_newtable(L);
    s.meta = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  return s;
}

void Runtime::PushEnum(lua_State* L, const EnumInfo* e, int32_t value) {
  EnumSlot* s = FindEnum(e);
  if (!s) throw Error("enumeration " + e->fullName + " is not registered with this script state");
  lua_rawgeti(L, LUA_REGISTRYINDEX, s->intern);
  // The first push of 3 finds nil here and makes the value; later ones return that same user data
  // while it is alive.
  lua_rawgeti(L, -1, value);
  if (!lua_isnil(L, -1)) {
    lua_remove(L, -2);
    return;
  }
  lua_pop(L, 1);
  auto* b = static_cast<EnumBox*>(lua_newuserdata(L, sizeof(EnumBox)));
  *b = EnumBox{kEnumMagic, e, value};
  lua_rawgeti(L, LUA_REGISTRYINDEX, s->meta);
  lua_setmetatable(L, -2);
  lua_pushvalue(L, -1);
  lua_rawseti(L, -3, value);
  lua_remove(L, -2);
}

// lua_pushcfunction makes a new function object on each call, so the first one is stored under the
// address of f. The table holds it strongly, which keeps its identity for the life of the state.
void Runtime::PushSharedFunction(lua_State* L, lua_CFunction f) {
  if (sharedFns_ == LUA_NOREF) {
    lua_newtable(L);
    sharedFns_ = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, sharedFns_);
  lua_pushlightuserdata(L, reinterpret_cast<void*>(f));
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_pushcfunction(L, f);
    lua_pushlightuserdata(L, reinterpret_cast<void*>(f));
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
  }
  lua_remove(L, -2);
}

// A deque does not move its elements on push_back, so pointers handed out earlier stay valid.
MemberInfo* Runtime::NewMember(std::string fullName, MemberInfo::Kind kind) {
  members_.push_back(MemberInfo{this, std::move(fullName), kind});
  return &members_.back();
}

// The binder chunk is compiled once and kept; each call runs it to get a fresh closure over fn and
// self.
Ref Runtime::BindFirst(const Ref& fn, const Ref& self) {
  lua_State* L = L_;
  int top = lua_gettop(L);
  if (binder_ == LUA_NOREF) {
    if (luaL_loadstring(L, "local f, s = ... return function(...) return f(s, ...) end") != 0) {
      std::string msg = lua_tostring(L, -1);
      lua_settop(L, top);
      throw Error(msg);
    }
    binder_ = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, binder_);
  fn.Push(L);
  self.Push(L);
  lua_call(L, 2, 1);  // makes a closure; nothing in it can raise but out of memory
  Ref r = Ref::FromStack(L, -1);
  lua_settop(L, top);
  return r;
}

int Runtime::AddDisposeHook(std::function<void()> hook) {
  int id = ++nextHook_;
  disposeHooks_.emplace(id, std::move(hook));
  return id;
}

void Runtime::RemoveDisposeHook(int id) { disposeHooks_.erase(id); }

void Runtime::RunDisposeHooks() {
  // Starts over from the lowest id each time, as a hook may add or remove others. Each is taken
  // out before it runs: if hook 1 removes hook 2, the map is empty and the loop ends.
  while (!disposeHooks_.empty()) {
    auto it = disposeHooks_.begin();
    std::function<void()> hook = std::move(it->second);
    disposeHooks_.erase(it);
    try {
      hook();
    } catch (const std::exception& e) {  // disposal runs from destructors: report and go on
      engine::Log::Exception(std::string("script state dispose hook failed: ") + e.what());
    }
  }
}

// Copies the member info and leaves get and set null for the caller to fill in.
Property* Runtime::NewProperty(const MemberInfo& m, std::string name, const TypeInfo* owner) {
  props_.push_back(Property{m, std::move(name), owner, nullptr, nullptr});
  return &props_.back();
}

}  // namespace script
