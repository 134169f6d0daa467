/*
 * Exposes components to scripts, with a way to reach the owning game object, its transform and its
 * other components by name.
 */
#include "bindings/engine/ComponentAccess.h"
#include "bindings/engine/EngineTypes.h"
#include "platform/engine/Component.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::Component;

namespace {
// The lookup runs on the owner, so the component must be attached to a game object.
Component* getComponent(const Component& c, std::string_view name) { return GetComponentByName(*c.gameObject(), name); }
Component* getComponentInChildren(const Component& c, std::string_view name, bool includeInactive) {
  return GetComponentInChildrenByName(*c.gameObject(), name, includeInactive);
}
}  // namespace

void RegisterComponent(script::State& s, const char* name) {
  // GetComponentInChildren may be called without includeInactive, which is then false.
  script::Class<Component>(s, "", name)
      .Base<engine::Object>()
      .ReadOnly<&Component::gameObject>("gameObject")
      .ReadOnly<&Component::transform>("transform")
      .Method<&getComponent>("GetComponent")
      .Method<script::Defaults<&getComponentInChildren, false>>("GetComponentInChildren");
}

}  // namespace bindings
