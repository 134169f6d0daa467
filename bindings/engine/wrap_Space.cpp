/*
 * Publishes the coordinate spaces World and Self, which scripts can pass to Transform's Rotate.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/engine/Transform.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::Transform;

void RegisterSpace(script::State& s, const char* name) {
  script::Enum<Transform::Space>(s, "", name).Value("World", Transform::Space::World).Value("Self", Transform::Space::Self);
}

}  // namespace bindings
