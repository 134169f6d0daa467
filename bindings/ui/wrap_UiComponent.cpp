// Script registration of UiComponent: a UI object holding children in order (platform/ui/Object.h).
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Object.h"

namespace bindings {

using ui::Component;

void RegisterUiComponent(script::State& s, const char* name) {
  // The child count and the scroll pane can only be read; scripts change the count through
  // AddChild and RemoveChild. RemoveChild passes false for its last argument when it is left out.
  // GuiExtend adds further methods to this type through Extend.
  script::Class<Component>(s, "", name)
      .Base<ui::Object>()
      .ReadOnly<&Component::numChildren>("numChildren")
      .Func<&Component::GetChildAt>("GetChildAt")
      .Func<&Component::GetChild>("GetChild")
      .Func<&Component::GetChildIndex>("GetChildIndex")
      .Func<&Component::AddChild>("AddChild")
      .Func<script::Defaults<&Component::RemoveChild, false>>("RemoveChild")
      .Func<&Component::SetChildIndex>("SetChildIndex")
      .Func<&Component::SwapChildren>("SwapChildren")
      .ReadOnly<&Component::scrollPane>("scrollPane");
}

}  // namespace bindings
