/*
 * Registers a property block that scripts can construct, fill, test for emptiness and clear. It
 * names no Base, so unlike a material it gets no name or Destroy from the engine object.
 */
#include "bindings/engine/EngineTypes.h"
#include "bindings/engine/PropertyAccess.h"
#include "platform/render/Material.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::MaterialPropertyBlock;

void RegisterMaterialPropertyBlock(script::State& s, const char* name) {
  script::Class<MaterialPropertyBlock> c(s, "", name);
  c.New<&script::Make<MaterialPropertyBlock>>()
      .ReadOnly<&MaterialPropertyBlock::isEmpty>("isEmpty")
      .Func<&MaterialPropertyBlock::Clear>("Clear");
  PropertyAccessors<MaterialPropertyBlock>::Add(c);
}

}  // namespace bindings
