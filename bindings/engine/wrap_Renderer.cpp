/*
 * Registers the renderer base for scripts, with the material, property block, shadow, lightmap and
 * sorting settings that the line, mesh and sprite renderers inherit.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/render/Renderer.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::Renderer;

void RegisterRenderer(script::State& s, const char* name) {
  // sharedMaterial and material have separate getters and setters, so they are not two names for
  // one property as mesh and sharedMesh are on the mesh filter. Property blocks are handled
  // through functions, not as a property.
  script::Class<Renderer>(s, "", name)
      .Base<engine::Behaviour>()
      .Prop<&Renderer::sharedMaterial, &Renderer::SetSharedMaterial>("sharedMaterial")
      .Prop<&Renderer::material, &Renderer::SetMaterial>("material")
      .Func<&Renderer::SetPropertyBlock>("SetPropertyBlock")
      .Func<&Renderer::GetPropertyBlock>("GetPropertyBlock")
      .Func<&Renderer::HasPropertyBlock>("HasPropertyBlock")
      .Prop<&Renderer::shadowCastingMode, &Renderer::SetShadowCastingMode>("shadowCastingMode")
      .Prop<&Renderer::receiveShadows, &Renderer::SetReceiveShadows>("receiveShadows")
      .Prop<&Renderer::lightmapIndex, &Renderer::SetLightmapIndex>("lightmapIndex")
      .Prop<&Renderer::lightmapScaleOffset, &Renderer::SetLightmapScaleOffset>("lightmapScaleOffset")
      .Prop<&Renderer::sortingLayerID, &Renderer::SetSortingLayerID>("sortingLayerID")
      .Prop<&Renderer::sortingOrder, &Renderer::SetSortingOrder>("sortingOrder");
}

}  // namespace bindings
