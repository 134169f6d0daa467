// One-shot sounds at a place, from pooled sound objects, and the global sound-effect settings that the
// other sound components read. Main thread only.
#pragma once

#include "platform/audio/Audio.h"
#include "platform/catalog/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/pool/Pool.h"

// On an effect object: plays its clip at the object's place when the object is enabled.
class ParticleSound final : public engine::ScriptComponent {
 public:
  ~ParticleSound() override;

  engine::Ref<catalog::AudioClip> clip;
  float volume = 1;
  float loopTime = 0;  // > 0: the clip loops for that many seconds

  // The pool of sound objects, "AudioSrcPool", made on first use and again after its scene went.
  static inline engine::Ref<::pool::SpawnPool> pool;
  // Template of the pooled sound objects (carries an audio source); set by scripts.
  static inline engine::Ref<engine::Transform> audioSource;
  // The global sound-effect volume factor and switch; they live for the process.
  static inline float globalVolRate = 1;
  static inline bool active = true;

  // Spawns a sound object at `pos` playing `clip` at globalVolRate x `vol`; it returns to the pool after
  // `looptime` seconds (looping) or, with looptime 0 or less, after the clip's length x the time scale.
  // None when sound effects are off or the template has no audio source. Throws std::invalid_argument
  // without a clip and std::logic_error when no template was set.
  static audio::AudioSource* PlaySoundAtPoint(catalog::AudioClip* clip, engine::Vector3 pos, float vol,
                                              float looptime);

  // With a clip: plays it at the next fixed step, at the object's place then.
  void OnEnable() override;
  void CopyFrom(const ParticleSound& o);

 private:
  engine::Routine PlayAtFixedStep();
};
