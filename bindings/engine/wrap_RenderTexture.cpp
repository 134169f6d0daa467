/*
 * Registers render textures for scripts, both those they construct and the temporary ones they
 * take with GetTemporary and give back with ReleaseTemporary. active is a static property, so it
 * is set on the class and not on one texture.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/render/Texture.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::RenderTexture;
using engine::RenderTextureFormat;

namespace {
// Passes no format, leaving that choice to the engine.
RenderTexture* make(int width, int height, int depth) {
  return engine::Resources::Create<RenderTexture>(width, height, depth);
}
RenderTexture* makeWithFormat(int width, int height, int depth, RenderTextureFormat format) {
  return engine::Resources::Create<RenderTexture>(width, height, depth, format);
}
}  // namespace

void RegisterRenderTexture(script::State& s, const char* name) {
  // GetTemporary may leave out its last two arguments, which become 0 and the Default format.
  script::Class<RenderTexture>(s, "", name)
      .Base<engine::Texture>()
      .New<&make, &makeWithFormat>()
      .ReadOnly<&RenderTexture::depth>("depth")
      .ReadOnly<&RenderTexture::format>("format")
      .Prop<&RenderTexture::antiAliasing, &RenderTexture::SetAntiAliasing>("antiAliasing")
      .Prop<&RenderTexture::useMipMap, &RenderTexture::SetUseMipMap>("useMipMap")
      .StaticProp<&RenderTexture::active, &RenderTexture::SetActive>("active")
      .Func<script::Defaults<&RenderTexture::GetTemporary, 0, RenderTextureFormat::Default>>("GetTemporary")
      .Func<&RenderTexture::ReleaseTemporary>("ReleaseTemporary");
}

}  // namespace bindings
