// Script registration of UiLabel: a component with an icon and a title (platform/ui/Controls.h).
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/ui/Controls.h"

namespace bindings {

void RegisterUiLabel(script::State& s, const char* name) {
  script::Class<ui::Label>(s, "", name)
      .Base<ui::Component>()
      .Field<&ui::Label::icon>("icon")
      .Field<&ui::Label::title>("title");
}

}  // namespace bindings
