/*
 * Gives scripts an animator that they can tell to play and whose integers they can set and read
 * back, on top of the behaviour binding.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/engine/Animator.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::Animator;

void RegisterAnimator(script::State& s, const char* name) {
  script::Class<Animator>(s, "", name)
      .Base<engine::Behaviour>()
      .Func<&Animator::Play>("Play")
      .Func<&Animator::SetInteger>("SetInteger")
      .Func<&Animator::GetInteger>("GetInteger");
}

}  // namespace bindings
