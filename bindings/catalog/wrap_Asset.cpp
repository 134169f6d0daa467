/*
 * Exposes the catalog's asset base to scripts as an engine object whose assetType can only be
 * read.
 */
#include "bindings/Bindings.h"
#include "platform/catalog/Assets.h"
#include "platform/script/Binding.h"

namespace bindings {

using catalog::Asset;

void RegisterAsset(script::State& s) {
  script::Class<Asset>(s, "", "Asset").Base<engine::Object>().ReadOnly<&Asset::assetType>("assetType");
}

}  // namespace bindings
