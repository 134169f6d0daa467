/*
 * Registers the script component as a plain behaviour, on which the PlayableDirector binding
 * builds.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/engine/Component.h"
#include "platform/script/Binding.h"

namespace bindings {

void RegisterScriptComponent(script::State& s, const char* name) {
  script::Class<engine::ScriptComponent>(s, "", name).Base<engine::Behaviour>();
}

}  // namespace bindings
