/*
 * Registers the sprite renderer for scripts. Its sprite, colour and two flip flags are written
 * through setters, and the material and sorting settings come from the renderer binding.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/render/Renderer.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::SpriteRenderer;

void RegisterSpriteRenderer(script::State& s, const char* name) {
  script::Class<SpriteRenderer>(s, "", name)
      .Base<engine::Renderer>()
      .Prop<&SpriteRenderer::sprite, &SpriteRenderer::SetSprite>("sprite")
      .Prop<&SpriteRenderer::color, &SpriteRenderer::SetColor>("color")
      .Prop<&SpriteRenderer::flipX, &SpriteRenderer::SetFlipX>("flipX")
      .Prop<&SpriteRenderer::flipY, &SpriteRenderer::SetFlipY>("flipY");
}

}  // namespace bindings
