// Script registration of VirtualLookForward.
#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "scene/VirtualLookForward.h"

namespace bindings {

void RegisterVirtualLookForward(script::State& s) {
  script::Class<VirtualLookForward>(s, "", "VirtualLookForward")
      .Base<engine::ScriptComponent>()
      .Func<&VirtualLookForward::SetNewEuler>("SetNewEuler")
      .Func<&VirtualLookForward::TweenAway>("TweenAway")
      .Func<&VirtualLookForward::PreviewInPlay>("PreviewInPlay")
      .Field<&VirtualLookForward::length>("length");
}

}  // namespace bindings
