#include "bindings/engine/EngineTypes.h"
#include "platform/render/Renderer.h"
#include "platform/script/Binding.h"

namespace bindings {

void RegisterShadowCastingMode(script::State& s, const char* name) {
  auto e = script::Enum<engine::ShadowCastingMode>(s, "", name);
  for (const auto& [n, v] : engine::EnumNames<engine::ShadowCastingMode>::values) e.Value(n, v);
}

}  // namespace bindings
