// Script registration of UiRoot: the root of what the screen shows (platform/ui/Object.h).
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/ui/Object.h"

namespace bindings {

using ui::Root;

void RegisterUiRoot(script::State& s, const char* name) {
  script::Class<Root>(s, "", name)
      .Base<ui::Component>()
      .StaticProp<&Root::inst>("inst")
      .Prop<&Root::touchTarget, &Root::SetTouchTarget>("touchTarget");
}

}  // namespace bindings
