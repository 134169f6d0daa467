/*
 * Registers the mesh renderer, which adds nothing to what it inherits from the renderer binding.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/render/Renderer.h"
#include "platform/script/Binding.h"

namespace bindings {

void RegisterMeshRenderer(script::State& s, const char* name) {
  script::Class<engine::MeshRenderer>(s, "", name).Base<engine::Renderer>();
}

}  // namespace bindings
