/*
 * Exposes an animation state to scripts as a kind of engine object. Scripts can read its clip and
 * length but not assign them, while writes to time, speed, enabled and weight go through the
 * matching setters.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/engine/Animation.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::AnimationState;

void RegisterAnimationState(script::State& s, const char* name) {
  script::Class<AnimationState>(s, "", name)
      .Base<engine::Object>()
      .ReadOnly<&AnimationState::clip>("clip")
      .ReadOnly<&AnimationState::length>("length")
      .Prop<&AnimationState::time, &AnimationState::SetTime>("time")
      .Prop<&AnimationState::speed, &AnimationState::SetSpeed>("speed")
      .Prop<&AnimationState::enabled, &AnimationState::SetEnabled>("enabled")
      .Prop<&AnimationState::weight, &AnimationState::SetWeight>("weight");
}

}  // namespace bindings
