// Script registration of UiScrollPane: the scrolling of a component's children (platform/ui/Controls.h).
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/ui/Controls.h"

namespace bindings {

using ui::ScrollPane;

// Binds ui::ScrollPane to the script state under the given name, as one builder chain with
// engine::Object as its base. Owner, sizes and positions are registered as read-only, so a script
// changes the scroll position through SetPosX, SetPosY and ScrollToView, which are registered with
// false as the default of their flags.
void RegisterUiScrollPane(script::State& s, const char* name) {
  script::Class<ScrollPane>(s, "", name)
      .Base<engine::Object>()
      .ReadOnly<&ScrollPane::owner>("owner")
      .ReadOnly<&ScrollPane::viewWidth>("viewWidth")
      .ReadOnly<&ScrollPane::viewHeight>("viewHeight")
      .ReadOnly<&ScrollPane::contentWidth>("contentWidth")
      .ReadOnly<&ScrollPane::contentHeight>("contentHeight")
      .ReadOnly<&ScrollPane::posX>("posX")
      .ReadOnly<&ScrollPane::posY>("posY")
      .Func<script::Defaults<&ScrollPane::SetPosX, false>>("SetPosX")
      .Func<script::Defaults<&ScrollPane::SetPosY, false>>("SetPosY")
      .Func<&ScrollPane::IsChildInView>("IsChildInView")
      .Func<script::Defaults<&ScrollPane::ScrollToView, false, false>>("ScrollToView");
}

}  // namespace bindings
