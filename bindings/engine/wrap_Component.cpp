#include "bindings/Bindings.h"
#include "platform/engine/Component.h"
#include "platform/engine/Physics.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::Behaviour;
using engine::Collider;
using engine::Component;
using engine::ScriptComponent;

void RegisterComponent(script::State& s) {
  script::Class<Component>(s, "", "Component")
      .Base<engine::Object>()
      .ReadOnly<&Component::gameObject>("gameObject")
      .ReadOnly<&Component::transform>("transform");
}

void RegisterBehaviour(script::State& s) {
  script::Class<Behaviour>(s, "", "Behaviour")
      .Base<Component>()
      .Prop<&Behaviour::enabled, &Behaviour::SetEnabled>("enabled")
      .ReadOnly<&Behaviour::isActiveAndEnabled>("isActiveAndEnabled");
}

void RegisterScriptComponent(script::State& s) {
  script::Class<ScriptComponent>(s, "", "ScriptComponent").Base<Behaviour>();
}

void RegisterCollider(script::State& s) {
  script::Class<Collider>(s, "", "Collider")
      .Base<Behaviour>()
      .Prop<&Collider::isTrigger, &Collider::SetIsTrigger>("isTrigger");
}

}  // namespace bindings
