// A script state: the interpreter, its binding runtime, and the hooks the script host plugs in.
//
// While a quit is pending (engine::QuitSignal) a hook stops the running script with the script error
// "interrupted", checked every thousand interpreted instructions; a script that sets its own debug hook
// replaces it. Host calls into scripts nest at most keys::kMaxHostNesting deep (CallDepth.h). The
// settings keys::kJit and kMaxHostNesting (SettingsKeys.h) are read when a state is made.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/script/Convert.h"
#include "platform/script/Lua.h"
#include "platform/script/Ref.h"
#include "platform/script/Runtime.h"

namespace script {

class State {
 public:
  // Finds a script by name; returns its bytes and sets the chunk name, or nullopt when there is none.
  // Throws to report a script that exists but cannot be read.
  using Loader = std::function<std::optional<std::string>(const std::string& name, std::string& chunkName)>;

  State();  // with the interpreter's standard libraries open
  ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  lua_State* L() const { return L_; }
  Runtime& runtime() { return *rt_; }
  bool disposed() const { return L_ == nullptr; }

  // package.preload[name] = open
  void Preload(const char* name, lua_CFunction open);

  // Runs a chunk; a syntax or run-time error is thrown as script::Error with its traceback.
  void DoString(std::string_view code, const std::string& chunkName = "=(string)");
  void DoBuffer(std::string_view bytes, const std::string& chunkName);
  // Loads through the loader (also used by require) and runs the chunk.
  void DoFile(const std::string& name);
  // The loader behind require, and behind the scripts' loadfile and dofile, which then search and read
  // the same way (a name not found: "cannot find script <name>").
  void SetLoader(Loader loader);
  const Loader& loader() const { return loader_; }

  Table Globals();
  Ref Global(const char* name);
  void SetGlobal(const char* name, const Ref& value);
  // Calls a global function; throws script::Error when it is missing or raises.
  template <class... A>
  void CallGlobal(const char* name, const A&... args) {
    Ref f = Global(name);
    if (f.Type() != LUA_TFUNCTION) throw Error(std::string("global function ") + name + " not found");
    Function(f).Call(args...);
  }

  // Runs the runtime's dispose hooks, then closes the interpreter; every reference into it turns inert.
  // Idempotent.
  void Dispose();

 private:
  static int LoaderSearcher(lua_State* L);
  static int LoadFile(lua_State* L);
  int Search(lua_State* L);

  lua_State* L_ = nullptr;
  std::unique_ptr<Runtime> rt_;
  Loader loader_;
};

}  // namespace script
