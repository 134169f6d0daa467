// Script registration of UiLoader: a UI object showing what an item URL names (platform/ui/Controls.h).
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/ui/Controls.h"

namespace bindings {

void RegisterUiLoader(script::State& s, const char* name) {
  script::Class<ui::Loader>(s, "", name).Base<ui::Object>().Field<&ui::Loader::url>("url");
}

}  // namespace bindings
