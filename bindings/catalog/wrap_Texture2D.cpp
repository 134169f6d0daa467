#include "bindings/Bindings.h"
#include "platform/catalog/Assets.h"
#include "platform/script/Binding.h"

namespace bindings {

using catalog::Texture2D;

void RegisterTexture2D(script::State& s) {
  script::Class<Texture2D>(s, "", "Texture2D")
      .Base<catalog::Asset>()
      .ReadOnly<&Texture2D::width>("width")
      .ReadOnly<&Texture2D::height>("height")
      .ReadOnly<&Texture2D::format>("format");
}

}  // namespace bindings
