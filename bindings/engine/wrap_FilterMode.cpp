/*
 * Publishes the texture filter modes to scripts as an enum, with each script name spelled like the
 * C++ enumerator behind it.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/render/Texture.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::FilterMode;

void RegisterFilterMode(script::State& s, const char* name) {
  script::Enum<FilterMode>(s, "", name)
      .Value("Point", FilterMode::Point)
      .Value("Bilinear", FilterMode::Bilinear)
      .Value("Trilinear", FilterMode::Trilinear);
}

}  // namespace bindings
