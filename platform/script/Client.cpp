/*
 * Builds a Lua state, teaches it to find and read script files, and tears it down again. Awake
 * leads through Init to OnLoadFinished, and from then on a script name passes from the loader
 * lambda to FindFile and ReadScript. search_ is the state shared by that path: Init fills it,
 * AddSearchPath extends it, and it is read at each lookup, so a folder added later counts from the
 * next load. Setup failures leave as script::Error, while a failing quit function is only logged
 * so that teardown completes.
 */
#include "platform/script/Client.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/script/CallDepth.h"
#include "platform/script/Host.h"
#include "platform/script/Looper.h"
#include "platform/script/Routines.h"
#include "platform/script/StructModule.h"

extern "C" {
int luaopen_lpeg(lua_State* L);
int luaopen_socket_core(lua_State* L);
int luaopen_mime_core(lua_State* L);
}

namespace script {

// The beat tables: callable tables of listeners. Each listener runs protected, so one failing listener
// does not keep the others from their frame; the failures are raised together after the last one.
const char* const kStartScript = R"lua(
local function Beat(name)
  local list = {}
  local beat = { name = name }

  -- Adds fn, called as fn(obj, ...) when obj is given, else fn(...).
  function beat:Add(fn, obj)
    assert(type(fn) == "function", name .. ":Add needs a function")
    list[#list + 1] = { fn = fn, obj = obj }
  end

  -- Removes the last listener added with the same fn and obj.
  function beat:Remove(fn, obj)
    for i = #list, 1, -1 do
      local l = list[i]
      if l.fn == fn and l.obj == obj then
        l.removed = true
        table.remove(list, i)
        return true
      end
    end
    return false
  end

  function beat:Count() return #list end

  return setmetatable(beat, { __call = function(self, ...)
    local snapshot = { unpack(list) }
    local errors
    for i = 1, #snapshot do
      local l = snapshot[i]
      if not l.removed then
        local ok, err
        if l.obj ~= nil then
          ok, err = xpcall(l.fn, debug.traceback, l.obj, ...)
        else
          ok, err = xpcall(l.fn, debug.traceback, ...)
        end
        if not ok then
          errors = errors or {}
          errors[#errors + 1] = tostring(err)
        end
      end
    end
    if errors then error(name .. ": " .. table.concat(errors, "\n"), 0) end
  end })
end

UpdateBeat = Beat("UpdateBeat")
LateUpdateBeat = Beat("LateUpdateBeat")
FixedUpdateBeat = Beat("FixedUpdateBeat")
)lua";

namespace {

Client* g_instance = nullptr;  // main thread only

// print() to the engine log, one info line per call, values separated by tabs.
int Print(lua_State* L) {
  int n = lua_gettop(L);
  // Failures are only noted inside the block and raised after it closes. A Lua error can leave by
  // longjmp, which skips C++ destructors: line would leak and the CallDepth level would never be
  // given back.
  enum { Printed, TooDeep, Raised, NotText } outcome = Printed;
  {
    std::string line;
    CallDepth depth;  // tostring may run a script's __tostring, which may print
    if (depth.overflow()) outcome = TooDeep;
    for (int i = 1; i <= n && outcome == Printed; ++i) {
      // Looked up for each argument, so a script's replacement of the global is honoured. print(1,
      // nil) logs "1", a tab and "nil".
      lua_getglobal(L, "tostring");
      lua_pushvalue(L, i);
      if (lua_pcall(L, 1, 1, 0) != 0) {
        outcome = Raised;  // the error stays on the stack, raised again below
        break;
      }
      if (!lua_isstring(L, -1)) {
        lua_pop(L, 1);
        outcome = NotText;
        break;
      }
      size_t len;
      const char* s = lua_tolstring(L, -1, &len);
      if (i > 1) line += '\t';
      // Copied with its length, which keeps embedded zero bytes, and before the pop, after which
      // Lua may free the string.
      line.append(s, len);
      lua_pop(L, 1);
    }
    if (outcome == Printed) engine::Log::Info(line);
  }
  switch (outcome) {
    case TooDeep:
      return luaL_error(L, CallDepth::kOverflow);
    case Raised:
      return lua_error(L);
    case NotText:
      return luaL_error(L, "'tostring' must return a string to 'print'");
    case Printed:
      break;
  }
  return 0;
}

// Asks for no results and pops the error message, so the stack ends at the height it had on either
// path.
void OpenModule(lua_State* L, lua_CFunction open, const char* name) {
  lua_pushcfunction(L, open);
  if (lua_pcall(L, 0, 0, 0) != 0) {
    std::string msg = lua_isstring(L, -1) ? lua_tostring(L, -1) : "?";
    lua_pop(L, 1);
    throw Error(std::string("cannot open the ") + name + " module: " + msg);
  }
}

// An entry with a '?' is kept apart from its slashes; otherwise "/data/lua//" becomes
// "/data/lua/?.lua".
std::string ToPattern(std::string folder) {
  for (char& c : folder)
    if (c == '\\') c = '/';
  if (folder.find('?') != std::string::npos) return folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder + "/?.lua";
}

// The error_code overload makes an unreadable or missing path count as "no file" instead of
// throwing.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

Client::Client() = default;

Client::~Client() {
  if (g_instance == this) g_instance = nullptr;
}

Client* Client::Instance() { return g_instance; }

void Client::SetInstance(Client* c) { g_instance = c; }

Looper* Client::looper() const { return looper_.Get(); }

void Client::Awake() {
  SetInstance(this);
  Init();
}

// Duplicates are compared as finished patterns, so "/a" and "/a/" count as one folder and the
// earlier position stands.
void Client::AddSearchPath(const std::string& folder) {
  if (folder.empty() || (folder[0] != '/' && folder[0] != '\\')) throw Error(folder + " is not a full path");
  std::string pattern = ToPattern(folder);
  for (const std::string& p : search_)
    if (p == pattern) return;
  search_.push_back(std::move(pattern));
}

// Every '?' in a pattern is replaced: "ui/menu.lua" becomes "ui/menu", which "/d/?.lua" turns into
// "/d/ui/menu.lua". Dots inside a name are not turned into slashes here.
std::string Client::FindFile(const std::string& name) const {
  if (name.empty()) return {};
  if (name[0] == '/') return IsFile(name) ? name : std::string();
  std::string base = name;
  if (base.size() >= 4 && base.compare(base.size() - 4, 4, ".lua") == 0) base.resize(base.size() - 4);
  for (const std::string& pattern : search_) {
    std::string path;
    for (char c : pattern) {
      if (c == '?')
        path += base;
      else
        path += c;
    }
    if (IsFile(path)) return path;
  }
  return {};
}

// Binary mode keeps the bytes exactly as stored, which precompiled chunks need. An empty file
// gives an empty chunk, not an error.
std::optional<std::string> Client::ReadScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("cannot read script file " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The new state stays in a local until its modules and search list are ready, so a throw up to
// that point leaves state_ null and Init can be called again. The search list is rebuilt, which
// drops folders added earlier.
void Client::Init() {
  if (state_) throw Error("the script state exists already");
  auto st = std::make_unique<State>();
  lua_State* L = st->L();
  st->SetLoader([this](const std::string& name, std::string& chunk) -> std::optional<std::string> {
    std::string path = FindFile(name);
    if (path.empty()) return std::nullopt;
    // The leading '@' tells Lua that the chunk name is a file name, so messages read "name:line:".
    chunk = "@" + name;
    return ReadScript(path);
  });
  OpenModule(L, luaopen_lpeg, "lpeg");
  OpenModule(L, OpenStruct, "struct");
  st->Preload("socket.core", luaopen_socket_core);
  st->Preload("mime.core", luaopen_mime_core);
  lua_register(L, "print", Print);

  // The interpreter's default package path becomes the head of the search list.
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "path");
  std::string path = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
  lua_pop(L, 1);
  lua_pushliteral(L, "");
  lua_setfield(L, -2, "path");
  lua_pop(L, 1);
  search_.clear();
  // Splits at ';' and skips empty entries: "./?.lua;;/a/?.lua" gives two. Entries go in directly,
  // since AddSearchPath would refuse a relative one such as "./?.lua".
  for (size_t start = 0; start <= path.size();) {
    size_t semi = path.find(';', start);
    std::string entry = path.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
    for (char& c : entry)
      if (c == '\\') c = '/';
    if (!entry.empty() && std::find(search_.begin(), search_.end(), entry) == search_.end()) search_.push_back(entry);
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  AddSearchPath(engine::Application::persistentDataPath() + "/" + engine::Application::platform() + "/Lua");
  lua_settop(L, 0);

  // Stored before the registrations and OnLoadFinished run, because StartState and StartLooper
  // throw while state_ is null.
  state_ = std::move(st);
  RunRegistrations(*state_);
  RegisterRoutines(*state_);
  SetMainState(state_.get());
  OnLoadFinished();
}

void Client::OnLoadFinished() {
  StartState();
  StartLooper();
  StartMain();
}

void Client::StartState() {
  if (!state_) throw Error("no script state");
  state_->DoString(kStartScript, "=start");
}

// A second call does nothing while a looper exists. The looper gets a plain pointer that does not
// own the state, which is why Destroy unbinds it before the state goes.
void Client::StartLooper() {
  if (!state_) throw Error("no script state");
  if (looper_) return;
  State* s = state_.get();
  looper_ = gameObject()->AddComponent<Looper>([s](Looper& l) { l.Bind(s); });
}

// Both OnApplicationQuit and OnDestroy lead here. The flag is set before the script's quit
// function runs, so a nested or later call returns at once and that function runs at most once.
void Client::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (state_ && !state_->disposed()) {
    // The reference lives only in this block, so it is released before the state is disposed
    // below.
    Ref quit = state_->Global("OnApplicationQuit");
    if (quit.Type() == LUA_TFUNCTION) {
      try {
        Function(quit).Call();
      } catch (const std::exception& e) {
        engine::Log::Exception(e.what());
      }
    }
  }
  if (Looper* l = looper_.Get()) {
    l->Unbind();
    engine::Object::Destroy(l);
  }
  looper_ = nullptr;
  if (state_) {
    // The main state is cleared only if it is still this one, so another state installed since
    // then stays in place.
    if (MainState() == state_.get()) SetMainState(nullptr);
    state_->Dispose();
    state_.reset();
  }
  if (g_instance == this) g_instance = nullptr;
}

}  // namespace script
