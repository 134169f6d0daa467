// Script registration of Tweener: one tween of the tween layer (platform/tween/Tween.h). The setters
// return the tween, so scripts chain them.
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/tween/Tween.h"

namespace bindings {

using tween::Tweener;

void RegisterTweener(script::State& s, const char* name) {
  script::Class<Tweener>(s, "", name)
      .Func<script::Defaults<&Tweener::Kill, false>>("Kill")
      .Func<&Tweener::Complete>("Complete")
      .Func<&Tweener::IsActive>("IsActive")
      .Func<&Tweener::SetId>("SetId")
      .Func<&Tweener::SetTarget>("SetTarget")
      .Func<&Tweener::OnComplete>("OnComplete");
}

}  // namespace bindings
