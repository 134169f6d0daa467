// Script registration of UiList: a component laid out in rows of items (platform/ui/Controls.h).
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/ui/Controls.h"

namespace bindings {

using ui::List;

void RegisterUiList(script::State& s, const char* name) {
  script::Class<List>(s, "", name)
      .Base<ui::Component>()
      .Prop<&List::columnGap, &List::SetColumnGap>("columnGap")
      .Prop<&List::itemSize, &List::SetItemSize>("itemSize")
      .Func<script::Defaults<&List::ScrollToView, false>>("ScrollToView");
}

}  // namespace bindings
