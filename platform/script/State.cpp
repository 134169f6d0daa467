#include "platform/script/State.h"

#include "platform/engine/QuitSignal.h"
#include "platform/script/CallDepth.h"
#include "platform/script/SettingsKeys.h"

namespace script {

namespace {

// Interpreted instructions between two looks at a pending quit.
constexpr int kInterruptCheck = 1000;

// Stops the running script while a quit is pending, as the standalone interpreter does on a signal.
// Hooks are global to the interpreter, so coroutines are stopped too.
void InterruptHook(lua_State* L, lua_Debug*) {
  if (!engine::QuitSignal::Pending()) return;
  luaL_where(L, 0);
  lua_pushliteral(L, "interrupted");
  lua_concat(L, 2);
  lua_error(L);
}

// dofile through loadfile, which searches and reads as require does. Written in script so that a file
// that runs itself again nests script calls only, which the interpreter bounds.
const char* const kDoFile = R"lua(
local loadfile, error = ...
return function(name)
  local chunk, err = loadfile(name)
  if not chunk then error(err, 0) end
  return chunk()
end
)lua";

// Puts the searcher right after package.preload's, ahead of the interpreter's own file searchers.
void installSearcher(lua_State* L, lua_CFunction searcher, void* state) {
  lua_getglobal(L, "package");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  lua_getfield(L, -1, "loaders");
  if (lua_istable(L, -1)) {
    int n = static_cast<int>(lua_objlen(L, -1));
    for (int i = n; i >= 2; --i) {
      lua_rawgeti(L, -1, i);
      lua_rawseti(L, -2, i + 1);
    }
    lua_pushlightuserdata(L, state);
    lua_pushcclosure(L, searcher, 1);
    lua_rawseti(L, -2, 2);
  }
  lua_pop(L, 2);
}

}  // namespace

State::State() {
  L_ = luaL_newstate();
  if (!L_) throw Error("cannot create a script state (out of memory)");
  luaL_openlibs(L_);
  // Compiled loops never reach the hook, so the compiler is off unless the settings want it.
  const bool jit = engine::Settings::Get(keys::kJit) != 0;
  luaJIT_setmode(L_, 0, LUAJIT_MODE_ENGINE | (jit ? LUAJIT_MODE_ON : LUAJIT_MODE_OFF));
  lua_sethook(L_, InterruptHook, LUA_MASKCOUNT, kInterruptCheck);
  CallDepth::SetLimit(static_cast<int>(engine::Settings::Get(keys::kMaxHostNesting)));
  rt_ = std::make_unique<Runtime>(L_);
}

State::~State() { Dispose(); }

void State::Dispose() {
  if (!L_) return;
  rt_->RunDisposeHooks();
  rt_->MarkDisposed();
  lua_close(L_);
  L_ = nullptr;
  rt_.reset();
}

void State::Preload(const char* name, lua_CFunction open) {
  lua_getglobal(L_, "package");
  if (!lua_istable(L_, -1)) {
    lua_pop(L_, 1);
    throw Error("the package library is not open");
  }
  lua_getfield(L_, -1, "preload");
  lua_pushcfunction(L_, open);
  lua_setfield(L_, -2, name);
  lua_pop(L_, 2);
}

void State::SetLoader(Loader loader) {
  bool had = static_cast<bool>(loader_);
  loader_ = std::move(loader);
  if (had || !loader_) return;
  installSearcher(L_, LoaderSearcher, this);
  // loadfile and dofile find and read scripts as require does.
  lua_pushlightuserdata(L_, this);
  lua_pushcclosure(L_, LoadFile, 1);
  lua_pushvalue(L_, -1);
  lua_setglobal(L_, "loadfile");
  if (luaL_loadstring(L_, kDoFile) != 0) throw Error(lua_tostring(L_, -1));
  lua_insert(L_, -2);
  lua_getglobal(L_, "error");
  lua_call(L_, 2, 1);
  lua_setglobal(L_, "dofile");
}

// Returns 1 with the loaded chunk pushed, 0 with the "not found" text pushed, or -1 with an error
// message pushed.
int State::Search(lua_State* L) {
  try {
    const char* raw = lua_tostring(L, 1);
    if (!raw) {
      lua_pushliteral(L, "script name must be a string");
      return -1;
    }
    std::string name = raw;
    std::string chunk = "@" + name;
    std::optional<std::string> bytes = loader_(name, chunk);
    if (!bytes) {
      lua_pushfstring(L, "\n\tno script '%s' in the search folders", name.c_str());
      return 0;
    }
    return luaL_loadbuffer(L, bytes->data(), bytes->size(), chunk.c_str()) == 0 ? 1 : -1;
  } catch (const std::exception& e) {
    lua_pushstring(L, e.what());
    return -1;
  }
}

// No C++ object lives in this frame, so raising here leaves nothing behind.
int State::LoaderSearcher(lua_State* L) {
  auto* self = static_cast<State*>(lua_touserdata(L, lua_upvalueindex(1)));
  if (self->Search(L) < 0) return lua_error(L);
  return 1;
}

// loadfile(name): the chunk, or nil and the message.
int State::LoadFile(lua_State* L) {
  auto* self = static_cast<State*>(lua_touserdata(L, lua_upvalueindex(1)));
  lua_settop(L, 1);
  int found = self->Search(L);
  if (found > 0) return 1;
  if (found == 0) {
    lua_pop(L, 1);
    lua_pushfstring(L, "cannot find script %s", lua_tostring(L, 1));
  }
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

void State::DoString(std::string_view code, const std::string& chunkName) { DoBuffer(code, chunkName); }

void State::DoBuffer(std::string_view bytes, const std::string& chunkName) {
  CallDepth depth;
  if (depth.overflow()) throw Error(CallDepth::kOverflow);
  Protected(L_, [&](lua_State* L) {
    lua_pushcfunction(L, Traceback);
    if (luaL_loadbuffer(L, bytes.data(), bytes.size(), chunkName.c_str()) != 0 || lua_pcall(L, 0, 0, 1) != 0)
      throw Error(lua_isstring(L, -1) ? lua_tostring(L, -1) : "script error", true);
  });
}

void State::DoFile(const std::string& name) {
  if (!loader_) throw Error("no script loader is installed");
  std::string chunk = "@" + name;
  std::optional<std::string> bytes = loader_(name, chunk);
  if (!bytes) throw Error("cannot find script " + name);
  DoBuffer(*bytes, chunk);
}

Table State::Globals() {
  Table t;
  Protected(L_, [&](lua_State* L) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    t = Table::FromStack(L, -1);
  });
  return t;
}

// Through the protected table access: scripts may give _G metamethods that raise.
Ref State::Global(const char* name) { return Globals().Get(name); }

void State::SetGlobal(const char* name, const Ref& value) { Globals().Set(name, value); }

}  // namespace script
