#include "bindings/engine/EngineTypes.h"
#include "platform/render/Lighting.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::AmbientMode;

void RegisterAmbientMode(script::State& s, const char* name) {
  script::Enum<AmbientMode>(s, "", name)
      .Value("Skybox", AmbientMode::Skybox)
      .Value("Trilight", AmbientMode::Trilight)
      .Value("Flat", AmbientMode::Flat)
      .Value("Custom", AmbientMode::Custom);
}

}  // namespace bindings
