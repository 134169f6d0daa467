#include "bindings/engine/EngineTypes.h"
#include "platform/render/Renderer.h"
#include "platform/script/Binding.h"

namespace bindings {

// Scripts only read and copy a renderer's shadow mode: hidden, its values cross and print their names.
void RegisterShadowCastingMode(script::State& s, const char* name) {
  auto e = script::HiddenEnum<engine::ShadowCastingMode>(s, "", name);
  for (const auto& [n, v] : engine::EnumNames<engine::ShadowCastingMode>::values) e.Value(n, v);
}

}  // namespace bindings
