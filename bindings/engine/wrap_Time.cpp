/*
 * Exposes the engine's clock to scripts as a library of static properties. timeScale is the one
 * value with a setter; the others can only be read.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/engine/Time.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::Time;

namespace {
// A plain number for scripts (frames fit easily).
double frameCount() { return static_cast<double>(Time::frameCount()); }
}  // namespace

void RegisterTime(script::State& s, const char* name) {
  // frameCount is bound to the wrapper above and not to Time::frameCount, so scripts receive it as
  // a double.
  script::Library<Time>(s, "", name)
      .StaticProp<&Time::deltaTime>("deltaTime")
      .StaticProp<&Time::unscaledDeltaTime>("unscaledDeltaTime")
      .StaticProp<&Time::time>("time")
      .StaticProp<&Time::unscaledTime>("unscaledTime")
      .StaticProp<&Time::timeScale, &Time::SetTimeScale>("timeScale")
      .StaticProp<&frameCount>("frameCount")
      .StaticProp<&Time::fixedDeltaTime>("fixedDeltaTime")
      .StaticProp<&Time::realtimeSinceStartup>("realtimeSinceStartup");
}

}  // namespace bindings
