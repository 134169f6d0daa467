#include "bindings/engine/EngineTypes.h"
#include "platform/engine/Animation.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::AnimationClip;

void RegisterAnimationClip(script::State& s, const char* name) {
  script::Class<AnimationClip>(s, "", name)
      .Base<engine::Object>()
      .Prop<&AnimationClip::length, &AnimationClip::SetLength>("length");
}

}  // namespace bindings
