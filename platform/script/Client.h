// The binding run time's client component: owns the script state and its per-frame looper.
//
// Init() makes the state, in this order: the file loader (the search folders below, then ReadScript);
// a state with the standard libraries, "lpeg" and "struct" opened and "socket.core" / "mime.core" as
// preloads, print() writing to the engine log, and an empty stack; the installed registrations
// (Host.h) and the routine type (Routines.h); the state becomes the main state; then OnLoadFinished(),
// which by default runs the start script, starts the looper and calls StartMain().
//
// Script search: a name is looked up in the search folders in order. The interpreter's default package
// path comes first (moved into the list with '\' turned into '/'; package.path is then empty), then
// "<data folder>/<platform>/Lua", then the folders added with AddSearchPath. A relative name loses a
// trailing ".lua" and is tried as name + ".lua" in each folder (a folder entry that holds a '?' is a
// pattern, as in package.path); an absolute name is used as it is. The first existing file wins.
//
// At quit or destruction: the global script function "OnApplicationQuit" (when there is one), then the
// looper is removed, the state disposed and the instance cleared. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/script/State.h"

namespace script {

class Looper;

class Client : public engine::ScriptComponent {
 public:
  Client();
  ~Client() override;

  // The single client, or null.
  static Client* Instance();

  State* state() const { return state_.get(); }
  Looper* looper() const;

  // Default creation: records the instance and makes the state at once.
  void Awake() override;
  void OnApplicationQuit() override { Destroy(); }
  void OnDestroy() override { Destroy(); }

  // Makes the script state (see above). Throws script::Error when it cannot; errors of the main script
  // are StartMain's to handle.
  void Init();

  // Adds a folder (or a '?' pattern) at the end of the search list, once. Throws script::Error
  // "<folder> is not a full path" for a relative one.
  void AddSearchPath(const std::string& folder);
  // The search list, as '?' patterns.
  const std::vector<std::string>& searchPaths() const { return search_; }
  // The file a script name resolves to, or "" when there is none.
  std::string FindFile(const std::string& name) const;

 protected:
  static void SetInstance(Client* c);

  // Called at the end of Init.
  virtual void OnLoadFinished();
  virtual void StartMain() {}
  // The chunk for a found script file; the default reads its bytes. Throws to fail that load.
  virtual std::optional<std::string> ReadScript(const std::string& path);

  // Runs the binding run time's start script (the beat tables the looper calls).
  void StartState();
  void StartLooper();
  void Destroy();

 private:
  std::unique_ptr<State> state_;
  engine::Ref<Looper> looper_;
  std::vector<std::string> search_;
  bool destroyed_ = false;
};

// The start script that StartState runs.
extern const char* const kStartScript;

}  // namespace script
