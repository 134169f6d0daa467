/*
 * Registers 2D textures, adding a read-only format to the size and filtering inherited from
 * Texture.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/render/Texture.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::Texture2D;

void RegisterTexture2D(script::State& s, const char* name) {
  script::Class<Texture2D>(s, "", name).Base<engine::Texture>().ReadOnly<&Texture2D::format>("format");
}

}  // namespace bindings
