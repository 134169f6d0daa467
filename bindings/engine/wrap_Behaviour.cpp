/*
 * Adds a writable enabled flag and a read-only isActiveAndEnabled to the component binding;
 * Animator, Camera and others pick these up through Base.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/engine/Component.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::Behaviour;

void RegisterBehaviour(script::State& s, const char* name) {
  script::Class<Behaviour>(s, "", name)
      .Base<engine::Component>()
      .Prop<&Behaviour::enabled, &Behaviour::SetEnabled>("enabled")
      .ReadOnly<&Behaviour::isActiveAndEnabled>("isActiveAndEnabled");
}

}  // namespace bindings
