/*
 * Keeps script values reachable from the host through registry slots, and runs host work on a
 * state inside protected calls. Copies of a Ref share one Cell, whose destructor returns the slot
 * unless the shared StateLife says the state is gone. Table access runs through Protected;
 * function calls go through Begin, then the pushed arguments, then Finish.
 */
#include "platform/script/Ref.h"

#include <exception>

#include "platform/script/CallDepth.h"
#include "platform/script/StackValue.h"

namespace script {

Ref Ref::FromStack(lua_State* L, int idx) {
  Ref r;
  if (lua_isnoneornil(L, idx)) return r;
  auto life = LifeOf(L);
  // The holder before the slot: a holder that cannot be made must not leave a slot behind.
  auto cell = std::make_shared<Cell>();
  // The life is set before the slot is taken, because the destructor reads it once ref is valid.
  // If luaL_ref raises, ref is still LUA_NOREF and nothing is released.
  cell->life = std::move(life);
  lua_pushvalue(L, idx);
  cell->ref = luaL_ref(L, LUA_REGISTRYINDEX);
  r.cell_ = std::move(cell);
  return r;
}

Ref::Cell::~Cell() {
  // LUA_NOREF and LUA_REFNIL are negative and own no slot. Once the state is disposed, L must not
  // be touched.
  if (ref >= 0 && life->alive) luaL_unref(life->L, LUA_REGISTRYINDEX, ref);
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
  // Two inert references are equal; an inert and a live one are not.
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

struct ProtectedBody {
  void (*body)(lua_State* L, void* ctx);
  void* ctx;
  std::exception_ptr error;
};

// Catches only the host's exceptions: the interpreter's own errors are not std::exceptions and unwind
// on to the protected call.
int runProtected(lua_State* L) {
  auto* b = static_cast<ProtectedBody*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  try {
    b->body(L, b->ctx);
  } catch (const std::exception&) {
    b->error = std::current_exception();
  }
  return 0;
}

}  // namespace

void Protected(lua_State* L, void (*body)(lua_State* L, void* ctx), void* ctx, const char* otherError) {
  ProtectedBody b{body, ctx, nullptr};
  int top = lua_gettop(L);
  if (lua_cpcall(L, runProtected, &b) != 0) {
    // The error text belongs to the stack slot, so Restore drops it only as the throw unwinds,
    // after the Error is built.
    struct Restore {
      lua_State* L;
      int top;
      ~Restore() { lua_settop(L, top); }
    } restore{L, top};
    throw Error(lua_isstring(L, -1) ? lua_tostring(L, -1) : otherError);
  }
  if (b.error) std::rethrow_exception(b.error);
}

// Through the protected call: the table's metamethods may raise.
Ref Table::Get(const char* key) const {
  lua_State* L = this->L();
  if (!L) return {};
  CallDepth depth;  // a metamethod may run a script
  if (depth.overflow()) throw Error(CallDepth::kOverflow);
  // Leaves the body as a registry reference, since the protected frame's stack is dropped.
  Ref r;
  Protected(L, [&](lua_State* L) {
    Push(L);
    lua_getfield(L, -1, key);
    r = Ref::FromStack(L, -1);
  }, "error reading a table field");
  return r;
}

void Table::Set(const char* key, const Ref& value) const {
  lua_State* L = this->L();
  if (!L) return;
  CallDepth depth;
  if (depth.overflow()) throw Error(CallDepth::kOverflow);
  Protected(L, [&](lua_State* L) {
    Push(L);
    value.Push(L);
    lua_setfield(L, -2, key);
  }, "error writing a table field");
}

// Protected, as reading a key or value as text may allocate.
void Table::ForEach(const std::function<void(const StackValue&, const StackValue&)>& fn) const {
  lua_State* L = this->L();
  if (!L) return;
  Runtime* rt = this->rt();
  Protected(L, [&](lua_State* L) {
    Push(L);
    if (!lua_istable(L, -1)) return;
    int table = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
      fn(StackValue(L, -2, rt), StackValue(L, -1, rt));
      // Pops the value but leaves the key, from which lua_next finds the following entry.
      lua_pop(L, 1);
    }
  });
}

int Traceback(lua_State* L) {
  const char* msg = lua_tostring(L, 1);
  if (!msg) msg = lua_isnoneornil(L, 1) ? "nil error" : luaL_typename(L, 1);
  luaL_traceback(L, L, msg, 1);
  return 1;
}

// The handler goes below the function so that its index holds while arguments are pushed: on an
// empty stack it is 1, the function 2, the arguments 3 onward.
int Function::Begin(lua_State* L) const {
  lua_pushcfunction(L, Traceback);
  int handler = lua_gettop(L);
  Push(L);
  return handler;
}

// On success the handler stays at its index with the results above it; on failure the stack is cut
// back to below the handler.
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
