#include "platform/script/Ref.h"

#include "platform/script/CallDepth.h"
#include "platform/script/StackValue.h"

namespace script {

Ref Ref::FromStack(lua_State* L, int idx) {
  Ref r;
  if (lua_isnoneornil(L, idx)) return r;
  auto life = LifeOf(L);
  lua_pushvalue(L, idx);
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  r.cell_ = std::shared_ptr<Cell>(new Cell{std::move(life), ref});
  return r;
}

Ref::Cell::~Cell() {
  if (life->alive) luaL_unref(life->L, LUA_REGISTRYINDEX, ref);
}

int Ref::Type() const {
  if (!Alive()) return LUA_TNIL;
  lua_State* L = cell_->life->L;
  lua_rawgeti(L, LUA_REGISTRYINDEX, cell_->ref);
  int t = lua_type(L, -1);
  lua_pop(L, 1);
  return t;
}

const char* Ref::TypeName() const {
  lua_State* L = this->L();
  return L ? lua_typename(L, Type()) : "nil";
}

void Ref::Push(lua_State* L) const {
  if (Alive() && cell_->life->L == L)
    lua_rawgeti(L, LUA_REGISTRYINDEX, cell_->ref);
  else
    lua_pushnil(L);
}

bool Ref::operator==(const Ref& o) const {
  if (!Alive() || !o.Alive()) return Alive() == o.Alive();
  if (cell_ == o.cell_) return true;
  lua_State* L = cell_->life->L;
  if (L != o.cell_->life->L) return false;
  Push(L);
  o.Push(L);
  bool eq = lua_rawequal(L, -1, -2);
  lua_pop(L, 2);
  return eq;
}

namespace {
int protectedGet(lua_State* L) {  // table, key
  lua_gettable(L, 1);
  return 1;
}
int protectedSet(lua_State* L) {  // table, key, value
  lua_settable(L, 1);
  return 0;
}
}  // namespace

Ref Table::Get(const char* key) const {
  lua_State* L = this->L();
  if (!L) return {};
  int top = lua_gettop(L);
  lua_pushcfunction(L, protectedGet);
  Push(L);
  lua_pushstring(L, key);
  CallDepth depth;  // a metamethod may run a script
  if (depth.overflow()) {
    lua_settop(L, top);
    throw Error(CallDepth::kOverflow);
  }
  if (lua_pcall(L, 2, 1, 0) != 0) {
    std::string msg = lua_isstring(L, -1) ? lua_tostring(L, -1) : "error reading a table field";
    lua_settop(L, top);
    throw Error(msg);
  }
  Ref r = Ref::FromStack(L, -1);
  lua_settop(L, top);
  return r;
}

void Table::Set(const char* key, const Ref& value) const {
  lua_State* L = this->L();
  if (!L) return;
  int top = lua_gettop(L);
  lua_pushcfunction(L, protectedSet);
  Push(L);
  lua_pushstring(L, key);
  value.Push(L);
  CallDepth depth;
  if (depth.overflow()) {
    lua_settop(L, top);
    throw Error(CallDepth::kOverflow);
  }
  if (lua_pcall(L, 3, 0, 0) != 0) {
    std::string msg = lua_isstring(L, -1) ? lua_tostring(L, -1) : "error writing a table field";
    lua_settop(L, top);
    throw Error(msg);
  }
  lua_settop(L, top);
}

void Table::ForEach(const std::function<void(const StackValue&, const StackValue&)>& fn) const {
  lua_State* L = this->L();
  if (!L) return;
  struct Restore {
    lua_State* L;
    int top;
    ~Restore() { lua_settop(L, top); }
  } restore{L, lua_gettop(L)};
  Push(L);
  if (!lua_istable(L, -1)) return;
  int table = lua_gettop(L);
  Runtime* rt = this->rt();
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    fn(StackValue(L, -2, rt), StackValue(L, -1, rt));
    lua_pop(L, 1);
  }
}

int Traceback(lua_State* L) {
  const char* msg = lua_tostring(L, 1);
  if (!msg) msg = lua_isnoneornil(L, 1) ? "nil error" : luaL_typename(L, 1);
  luaL_traceback(L, L, msg, 1);
  return 1;
}

int Function::Begin(lua_State* L) const {
  lua_pushcfunction(L, Traceback);
  int handler = lua_gettop(L);
  Push(L);
  return handler;
}

void Function::Finish(lua_State* L, int handler, int nargs, int nresults) {
  CallDepth depth;
  if (depth.overflow()) {
    lua_settop(L, handler - 1);
    throw Error(CallDepth::kOverflow);
  }
  if (lua_pcall(L, nargs, nresults, handler) != 0) {
    std::string msg = lua_isstring(L, -1) ? lua_tostring(L, -1) : "script error";
    lua_settop(L, handler - 1);
    throw Error(msg, true);
  }
}

}  // namespace script
