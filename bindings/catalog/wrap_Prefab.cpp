#include "bindings/Bindings.h"
#include "platform/catalog/Assets.h"
#include "platform/script/Binding.h"

namespace bindings {

void RegisterPrefab(script::State& s) { script::Class<catalog::Prefab>(s, "", "Prefab").Base<catalog::Asset>(); }

}  // namespace bindings
