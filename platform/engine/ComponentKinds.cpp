/*
 * Holds the component kinds in one map by name, filled through Put and searched by Find and Of.
 * Get and GetInChildren don't consult it; they test an object's components against a kind the
 * caller already has.
 */
#include "platform/engine/ComponentKinds.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, ComponentKind, std::less<>>& Kinds() {
  // Built on first use, so declarations that run during static initialization find the map ready
  // whatever the order of their units.
  static std::map<std::string, ComponentKind, std::less<>> kinds;
  return kinds;
}
}  // namespace

void ComponentKinds::Put(ComponentKind kind, bool replace) {
  auto& kinds = Kinds();
  auto it = kinds.find(kind.name);
  // Replacing assigns into the existing entry, so pointers handed out by Find stay valid and see
  // the new kind.
  if (it == kinds.end())
    kinds.emplace(kind.name, std::move(kind));
  else if (replace)
    it->second = std::move(kind);
}

const ComponentKind* ComponentKinds::Find(std::string_view name) {
  auto& kinds = Kinds();
  auto it = kinds.find(name);
  return it == kinds.end() ? nullptr : &it->second;
}

const ComponentKind* ComponentKinds::Of(const Component& c) {
  // Compares exact types, unlike `is`. A type registered under two names yields the name that
  // sorts first.
  for (auto& [name, kind] : Kinds())
    if (*kind.type == typeid(c)) return &kind;
  return nullptr;
}

Component* ComponentKinds::Get(const GameObject& go, const ComponentKind& kind) {
  for (Component* c : go.GetComponents<Component>())
    if (kind.is(*c)) return c;
  return nullptr;
}

Component* ComponentKinds::GetInChildren(const GameObject& go, const ComponentKind& kind, bool includeInactive) {
  for (Component* c : go.GetComponentsInChildren<Component>(includeInactive))
    if (kind.is(*c)) return c;
  return nullptr;
}

}  // namespace engine
