/*
 * Registers the collider as a behaviour, so scripts inherit enabled and gain the writable
 * isTrigger added here.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/engine/Physics.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::Collider;

void RegisterCollider(script::State& s, const char* name) {
  script::Class<Collider>(s, "", name)
      .Base<engine::Behaviour>()
      .Prop<&Collider::isTrigger, &Collider::SetIsTrigger>("isTrigger");
}

}  // namespace bindings
