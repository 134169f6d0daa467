/*
 * Offers lookups between layer names, layers and masks to scripts as a library of functions.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/engine/Layers.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::LayerMask;

namespace {
// Wraps one name in a list, so GetMask accepts a single string as well as several.
int32_t maskOf(const std::string& layerName) { return LayerMask::GetMask({layerName}); }
}  // namespace

void RegisterLayerMask(script::State& s, const char* name) {
  script::Library<LayerMask>(s, "", name)
      .Func<&LayerMask::NameToLayer>("NameToLayer")
      .Func<&LayerMask::LayerToName>("LayerToName")
      .Func<&maskOf, &LayerMask::GetMask>("GetMask");
}

}  // namespace bindings
