// Sound: audio sources on scene objects and the audio manager's named sound groups. Nothing is heard
// headless; both hold and record what would play, for those who read it back. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/catalog/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace audio {

// Plays one clip. A source plays from Play until Stop, until it is disabled (or its object hidden), or,
// when it does not loop, until its clip's length has passed in real time.
class AudioSource final : public engine::ScriptComponent {
 public:
  ~AudioSource() override;

  engine::Ref<catalog::AudioClip> clip;
  bool loop = false;
  // 0 plays the sound flat (2D), 1 from the object's place (3D); 1 at first.
  float spatialBlend = 1;

  float volume() const { return volume_; }
  // Clamped to [0, 1].
  void SetVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }

  // From the start of the clip; without a clip nothing plays.
  void Play();
  void Stop() { playing_ = false; }
  bool isPlaying() const;

  void OnDisable() override { Stop(); }
  // The clip and settings; not whether it plays.
  void CopyFrom(const AudioSource& other);

 private:
  float volume_ = 1;
  bool playing_ = false;
  double started_ = 0;  // unscaled time of the last Play
};

// The audio manager: sound groups by name, played in 3D at a transform. The manager is the AudioManager
// component whose creation call came while there was none (there is none until scene data or a host
// makes one); without one, playing and stopping do nothing but log a warning.
class AudioManager final : public engine::ScriptComponent {
 public:
  struct Sound {
    std::string group;
    engine::Ref<engine::Transform> at;
    float volume = 1;
    std::optional<float> pitch;  // none: the group's own
    float delay = 0;
    std::string variation;  // empty: any
  };

  ~AudioManager() override;

  // None when there is no manager.
  static AudioManager* Instance();
  static void PlayAt(std::string_view group, engine::Transform* at, float volume = 1, std::optional<float> pitch = {},
                     float delay = 0, std::string_view variation = {});
  // Stops every sound of the group at that transform.
  static void StopAt(std::string_view group, engine::Transform* at);

  // What plays now, in the order it started; and how many plays and stops it was asked for.
  const std::vector<Sound>& playing() const { return playing_; }
  int playCount() const { return plays_; }
  int stopCount() const { return stops_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<Sound> playing_;
  int plays_ = 0;
  int stops_ = 0;
};

}  // namespace audio
