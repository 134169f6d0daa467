/*
 * Finds its animator through one helper shared by the three callbacks, so a reference that yields
 * nothing at creation is tried again on play and on each processed frame.
 */
#include "skill/ZVAnimatorState.h"

namespace skill {

ZVAnimatorState::~ZVAnimatorState() = default;

engine::Animator* ZVAnimatorState::Animator(timeline::Playable playable) {
  if (!animator) animator = engine::Ref<engine::Animator>(director.Resolve(playable.GetGraph()->GetResolver()));
  return animator.Get();
}

// The result is dropped; the call only fills `animator` ahead of the first play.
void ZVAnimatorState::OnPlayableCreate(timeline::Playable playable) { Animator(playable); }

void ZVAnimatorState::OnBehaviourPlay(timeline::Playable playable, const timeline::FrameData&) {
  if (engine::Animator* a = Animator(playable); a && !anim.empty()) a->Play(anim);
}

void ZVAnimatorState::ProcessFrame(timeline::Playable playable, const timeline::FrameData&, engine::Object*) {
  if (engine::Animator* a = Animator(playable); a && !param.empty()) a->SetInteger(param, value);
}

}  // namespace skill
