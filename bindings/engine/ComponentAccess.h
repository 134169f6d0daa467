// Components by their script name, for GameObject and Component alike (the kinds of
// platform/engine/ComponentKinds.h, which every registered component type joins).
#pragma once

#include <string_view>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/GameObject.h"

namespace bindings {

// Raises an error for a name no component type has, or a kind that cannot stand alone.
engine::Component* AddComponentByName(engine::GameObject& go, std::string_view name);
// None for an unknown name, as for a component that is not there.
engine::Component* GetComponentByName(const engine::GameObject& go, std::string_view name);
engine::Component* GetComponentInChildrenByName(const engine::GameObject& go, std::string_view name,
                                                bool includeInactive);

}  // namespace bindings
