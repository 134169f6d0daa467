// Host routines handed to scripts (a text load, a download): scripts receive the routine object and
// start it themselves.
//
//   local r = LuaModule.LoadTextFile(uri, function(text) ... end)
//   r:Start()          -- runs it on the script client's component (the engine's own without a client)
//   r.isDone           -- true once it ended, failed or was stopped
//   r:Stop()
//
// Starting a routine twice fails. Registered in the global module as "Routine". Main thread only.
#pragma once

#include <memory>

#include "platform/engine/Routine.h"

namespace script {

class State;

class ScriptRoutine : public std::enable_shared_from_this<ScriptRoutine> {
 public:
  explicit ScriptRoutine(engine::Routine routine) : routine_(std::move(routine)) {}

  static std::shared_ptr<ScriptRoutine> Wrap(engine::Routine routine) {
    return std::make_shared<ScriptRoutine>(std::move(routine));
  }

  void Start();
  void Stop() { routine_.Stop(); }
  bool isDone() const { return routine_.IsDone(); }
  engine::Routine& routine() { return routine_; }

 private:
  engine::Routine routine_;
};

void RegisterRoutines(State& s);

}  // namespace script
