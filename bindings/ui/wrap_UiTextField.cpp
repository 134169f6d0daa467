// Script registration of UiTextField: a UI object showing a text (platform/ui/Controls.h).
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/ui/Controls.h"

namespace bindings {

void RegisterUiTextField(script::State& s, const char* name) {
  script::Class<ui::TextField>(s, "", name).Base<ui::Object>().Field<&ui::TextField::text>("text");
}

}  // namespace bindings
