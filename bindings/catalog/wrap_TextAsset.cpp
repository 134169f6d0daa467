#include "bindings/Bindings.h"
#include "platform/catalog/Assets.h"
#include "platform/script/Binding.h"

namespace bindings {

using catalog::TextAsset;

void RegisterTextAsset(script::State& s) {
  script::Class<TextAsset>(s, "", "TextAsset")
      .Base<catalog::Asset>()
      .ReadOnly<&TextAsset::text>("text")
      .ReadOnly<&TextAsset::bytes>("bytes");
}

}  // namespace bindings
