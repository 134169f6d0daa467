/*
 * Publishes the two lightmap modes to scripts as an enum, under the same names that the C++
 * enumerators have.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/render/Lighting.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::LightmapsMode;

void RegisterLightmapsMode(script::State& s, const char* name) {
  script::Enum<LightmapsMode>(s, "", name)
      .Value("NonDirectional", LightmapsMode::NonDirectional)
      .Value("CombinedDirectional", LightmapsMode::CombinedDirectional);
}

}  // namespace bindings
