// Script registration of UiGraph: a placeholder that shows a display object made by code
// (platform/ui/Controls.h).
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/ui/Controls.h"

namespace bindings {

using ui::Graph;

void RegisterUiGraph(script::State& s, const char* name) {
  script::Class<Graph>(s, "", name)
      .Base<ui::Object>()
      .Func<&Graph::SetNativeObject>("SetNativeObject")
      .ReadOnly<&Graph::nativeObject>("nativeObject");
}

}  // namespace bindings
