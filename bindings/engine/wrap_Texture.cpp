/*
 * Registers the base shared by 2D and render textures: scripts can read its size but not change
 * it, while filterMode and anisoLevel are writable.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/render/Texture.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::Texture;

void RegisterTexture(script::State& s, const char* name) {
  script::Class<Texture>(s, "", name)
      .Base<engine::Object>()
      .ReadOnly<&Texture::width>("width")
      .ReadOnly<&Texture::height>("height")
      .Prop<&Texture::filterMode, &Texture::SetFilterMode>("filterMode")
      .Prop<&Texture::anisoLevel, &Texture::SetAnisoLevel>("anisoLevel");
}

}  // namespace bindings
