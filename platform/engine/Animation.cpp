/*
 * Keeps an Animation's list of named states and tracks which one is playing. Clips enter through
 * AddClip, directly or by way of SetClip and SetClips, and Play looks the state up by name and
 * switches to it. The Animation owns its states, while `playing_` and `clip_` are only references
 * to objects.
 */
#include "platform/engine/Animation.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"

namespace engine {

namespace {
const DeclareKind<Animation> kAnimationKind("Animation", Fields<Animation>()
                                                             .Add<&Behaviour::SetEnabled>("enabled")
                                                             .Add<&Animation::SetClips>("clips")
                                                             .Add<&Animation::SetClip>("clip")
                                                             .Add<&Animation::SetPlayAutomatically>("playAutomatically")
                                                             .table);
}  // namespace

AnimationClip::AnimationClip(std::string name, float length) : length_(length) { SetName(std::move(name)); }

AnimationState::AnimationState(std::string name, AnimationClip* clip) : clip_(clip) { SetName(std::move(name)); }

float AnimationState::length() const { return clip_ ? clip_->length() : 0.0f; }

Animation::~Animation() = default;

void Animation::SetClip(AnimationClip* clip) {
  clip_ = Ref<AnimationClip>(clip);
  // A state that already has this name is kept, even if it was made for another clip. Null clears
  // the default and leaves the states alone.
  if (clip && !GetState(clip->GetName())) AddClip(clip, clip->GetName());
}

void Animation::AddClip(AnimationClip* clip, std::string name) {
  if (!clip) return;
  for (auto& s : states_)
    if (s->GetName() == name) {
      // The new state takes the old one's place in the list but starts afresh: disabled, time 0,
      // speed 1. The old object is destroyed, so pointers from GetState to it end here.
      s = std::make_unique<AnimationState>(std::move(name), clip);
      return;
    }
  states_.push_back(std::make_unique<AnimationState>(std::move(name), clip));
}

void Animation::SetClips(std::vector<AnimationClip*> clips) {
  // Adds to the existing states without clearing them; of two clips with the same name, the later
  // one wins.
  for (AnimationClip* c : clips)
    if (c) AddClip(c, c->GetName());
}

AnimationState* Animation::GetState(std::string_view name) const {
  for (auto& s : states_)
    if (s->GetName() == name) return s.get();
  return nullptr;
}

bool Animation::Play() { return clip_ ? Play(clip_->GetName()) : false; }

bool Animation::Play(std::string_view name) {
  AnimationState* s = GetState(name);
  if (!s) return false;
  // Only one state is enabled through Play at a time. Time is left as it was, so replaying a state
  // does not rewind it.
  if (AnimationState* old = playing_.Get(); old && old != s) old->SetEnabled(false);
  s->SetEnabled(true);
  s->SetWeight(1);
  playing_ = Ref<AnimationState>(s);
  return true;
}

bool Animation::isPlaying() const { return playing_.Get() != nullptr; }

bool Animation::IsPlaying(std::string_view name) const {
  AnimationState* s = playing_.Get();
  return s && s->GetName() == name;
}

void Animation::Stop() {
  if (AnimationState* s = playing_.Get()) s->SetEnabled(false);
  playing_ = nullptr;
}

}  // namespace engine
