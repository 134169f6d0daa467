// References from the host to values of a script state. They become inert (read as nil, calls do nothing)
// once the state is disposed, never dangling. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/script/Error.h"
#include "platform/script/Lua.h"

namespace script {

class Runtime;
class StackValue;

// Shared by a state and every reference into it.
struct StateLife {
  lua_State* L = nullptr;
  Runtime* rt = nullptr;
  bool alive = true;
};

// Message handler of protected calls: the error text followed by the stack traceback.
int Traceback(lua_State* L);

// Runs body(L, ctx) inside a protected call. Host code that works a state outside a script's call has
// no protected call around it, so an error of the interpreter there (a failed allocation, for one)
// would unwind the host to no handler; inside, it comes back as script::Error with the message. A
// std::exception of the body is rethrown as it is. The body gets a frame of its own: it pushes what it
// needs (stack indices of the caller's frame do not reach into it), and what it leaves is dropped.
// `otherError` is the message when the error value is not a text.
void Protected(lua_State* L, void (*body)(lua_State* L, void* ctx), void* ctx, const char* otherError);

template <class F>
void Protected(lua_State* L, F&& body, const char* otherError = "script error") {
  using Body = std::remove_reference_t<F>;
  Protected(L, [](lua_State* L, void* ctx) { (*static_cast<Body*>(ctx))(L); }, &body, otherError);
}

// The life of the state that runs L (throws when L has no binding runtime).
std::shared_ptr<StateLife> LifeOf(lua_State* L);

class Ref {
 public:
  Ref() = default;
  // A reference to the value at idx; nil gives an empty reference.
  static Ref FromStack(lua_State* L, int idx);

  bool Alive() const { return cell_ && cell_->life->alive; }
  bool IsNil() const { return !Alive(); }
  explicit operator bool() const { return Alive(); }
  int Type() const;  // LUA_T* of the value; LUA_TNIL when empty or released
  const char* TypeName() const;  // "table", "function", ...; "nil" when empty or released
  bool IsTable() const { return Type() == LUA_TTABLE; }
  bool IsFunction() const { return Type() == LUA_TFUNCTION; }
  lua_State* L() const { return Alive() ? cell_->life->L : nullptr; }
  Runtime* rt() const { return Alive() ? cell_->life->rt : nullptr; }

  // Pushes the value, or nil when empty or when L is not the referenced state.
  void Push(lua_State* L) const;
  void Release() { cell_.reset(); }
  bool operator==(const Ref& o) const;

 private:
  struct Cell {
    std::shared_ptr<StateLife> life;
    int ref = LUA_NOREF;
    ~Cell();
  };
  std::shared_ptr<Cell> cell_;
};

// A table of the state.
class Table : public Ref {
 public:
  Table() = default;
  explicit Table(Ref r) : Ref(std::move(r)) {}
  static Table FromStack(lua_State* L, int idx) { return Table(Ref::FromStack(L, idx)); }

  // A plain field read (metamethods apply); throws Error when the read raises.
  Ref Get(const char* key) const;
  void Set(const char* key, const Ref& value) const;
  // Calls fn with every key and value (raw traversal, in the interpreter's order). The views are valid
  // only during their call; fn must not keep them. Does nothing when the reference is inert or not a
  // table. An exception from fn ends the walk and leaves the stack as it was.
  void ForEach(const std::function<void(const StackValue& key, const StackValue& value)>& fn) const;
};

// A function of the state. Calls run protected: a script error becomes script::Error carrying the
// message and traceback. Calls on an inert reference do nothing.
class Function : public Ref {
 public:
  Function() = default;
  explicit Function(Ref r) : Ref(std::move(r)) {}
  static Function FromStack(lua_State* L, int idx) { return Function(Ref::FromStack(L, idx)); }

  template <class... A>
  void Call(const A&... args) const;
  // The first result converted to R (a default R when the reference is inert).
  template <class R, class... A>
  R Invoke(const A&... args) const;

 private:
  // Pushes the traceback handler and the function; returns the handler's index, 0 when inert.
  int Begin(lua_State* L) const;
  // Runs the call with n arguments above the function; throws on error.
  static void Finish(lua_State* L, int handler, int nargs, int nresults);
};

}  // namespace script
