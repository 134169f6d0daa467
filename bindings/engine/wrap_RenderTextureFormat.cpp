/*
 * Publishes the render texture formats that scripts can name when they construct a render texture
 * or ask for a temporary one, Default among them.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/render/Texture.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::RenderTextureFormat;

void RegisterRenderTextureFormat(script::State& s, const char* name) {
  script::Enum<RenderTextureFormat>(s, "", name)
      .Value("ARGB32", RenderTextureFormat::ARGB32)
      .Value("Depth", RenderTextureFormat::Depth)
      .Value("ARGBHalf", RenderTextureFormat::ARGBHalf)
      .Value("Default", RenderTextureFormat::Default);
}

}  // namespace bindings
