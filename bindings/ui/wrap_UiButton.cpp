// Script registration of UiButton: a component with an icon and a title (platform/ui/Controls.h).
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/ui/Controls.h"

namespace bindings {

void RegisterUiButton(script::State& s, const char* name) {
  script::Class<ui::Button>(s, "", name)
      .Base<ui::Component>()
      .Field<&ui::Button::icon>("icon")
      .Field<&ui::Button::title>("title");
}

}  // namespace bindings
