/*
 * Publishes the fog modes to scripts as an enum, so that a mode can be given by name instead of as
 * a bare number.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/render/Lighting.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::FogMode;

void RegisterFogMode(script::State& s, const char* name) {
  script::Enum<FogMode>(s, "", name)
      .Value("Linear", FogMode::Linear)
      .Value("Exponential", FogMode::Exponential)
      .Value("ExponentialSquared", FogMode::ExponentialSquared);
}

}  // namespace bindings
