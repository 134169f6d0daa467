#include "bindings/engine/ComponentAccess.h"

#include <stdexcept>
#include <string>

namespace bindings {

engine::Component* AddComponentByName(engine::GameObject& go, std::string_view name) {
  const engine::ComponentKind* k = engine::ComponentKinds::Find(name);
  if (!k) throw std::invalid_argument("AddComponent: there is no component type named \"" + std::string(name) + "\"");
  if (!k->add) throw std::invalid_argument("AddComponent: a " + std::string(name) + " cannot be added on its own");
  return k->add(go);
}

engine::Component* GetComponentByName(const engine::GameObject& go, std::string_view name) {
  const engine::ComponentKind* k = engine::ComponentKinds::Find(name);
  return k ? engine::ComponentKinds::Get(go, *k) : nullptr;
}

engine::Component* GetComponentInChildrenByName(const engine::GameObject& go, std::string_view name,
                                                bool includeInactive) {
  const engine::ComponentKind* k = engine::ComponentKinds::Find(name);
  return k ? engine::ComponentKinds::GetInChildren(go, *k, includeInactive) : nullptr;
}

}  // namespace bindings
