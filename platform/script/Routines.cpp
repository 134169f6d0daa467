/*
 * Starts a wrapped host routine on the script client if there is one, else on the current engine,
 * and registers the wrapper's script members.
 */
#include "platform/script/Routines.h"

#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/script/Binding.h"
#include "platform/script/Client.h"

namespace script {

void ScriptRoutine::Start() {
  if (Client* c = Client::Instance()) {
    c->StartRoutine(routine_);
    return;
  }
  engine::Engine* e = engine::Engine::Current();
  // With neither of them nothing could run the routine, so the call fails.
  if (!e) throw std::logic_error("no engine is running: cannot start a routine");
  e->StartRoutine(routine_);
}

void RegisterRoutines(State& s) {
  Class<ScriptRoutine>(s, "", "Routine")
      .Func<&ScriptRoutine::Start>("Start")
      .Func<&ScriptRoutine::Stop>("Stop")
      .ReadOnly<&ScriptRoutine::isDone>("isDone");
}

}  // namespace script
