// Legacy animation: clips with a name and a length, played through per-clip states. An Animation holds
// one state per clip it was given (named as given), its default clip among them. Play marks a state as
// playing; nothing here samples clips or advances states' time (scripts and components set it).
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Resource.h"

namespace engine {

class AnimationClip final : public Resource {
 public:
  AnimationClip(std::string name, float length);
  // Seconds.
  float length() const { return length_; }
  void SetLength(float seconds) { length_ = seconds; }

 private:
  float length_;
};

// A clip in one Animation: where and how fast it plays. Destroyed with its Animation.
class AnimationState final : public Object {
 public:
  AnimationState(std::string name, AnimationClip* clip);
  AnimationClip* clip() const { return clip_.Get(); }
  // The clip's length (0 once the clip is gone).
  float length() const;
  float time() const { return time_; }
  void SetTime(float t) { time_ = t; }
  // 1 plays forward, -1 backward.
  float speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }
  float weight() const { return weight_; }
  void SetWeight(float w) { weight_ = w; }

 private:
  Ref<AnimationClip> clip_;
  float time_ = 0;
  float speed_ = 1;
  bool enabled_ = false;
  float weight_ = 1;
};

class Animation final : public Behaviour {
 public:
  ~Animation() override;

  // The default clip; setting it adds a state of the clip's name when there is none.
  AnimationClip* clip() const { return clip_.Get(); }
  void SetClip(AnimationClip* clip);
  bool playAutomatically() const { return play_automatically_; }
  void SetPlayAutomatically(bool on) { play_automatically_ = on; }

  // A state of that name for the clip (replacing a state of the same name).
  void AddClip(AnimationClip* clip, std::string name);
  // Every clip under its own name, as templates list them.
  void SetClips(std::vector<AnimationClip*> clips);
  int GetClipCount() const { return static_cast<int>(states_.size()); }
  // Null when there is none.
  AnimationState* GetState(std::string_view name) const;

  // Plays the default clip's state / the named state: it becomes the one playing (enabled, weight 1).
  // False, changing nothing, when there is no such state.
  bool Play();
  bool Play(std::string_view name);
  bool isPlaying() const;
  bool IsPlaying(std::string_view name) const;
  void Stop();

 private:
  Ref<AnimationClip> clip_;
  bool play_automatically_ = true;
  std::vector<std::unique_ptr<AnimationState>> states_;
  Ref<AnimationState> playing_;
};

}  // namespace engine
