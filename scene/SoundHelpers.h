// Sound components scripts do not reach: a begin-loop-end sound of a pooled object, footsteps through the
// audio manager's sound groups, a source that follows the global volume, and a flat one-shot UI sound.
// The engine and the object pool run them. Main thread only.
#pragma once

#include <string>

#include "platform/audio/Audio.h"
#include "platform/catalog/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/pool/Pool.h"

// On a pooled object with an audio source: a begin sound when spawned, its own loop while it lives, an
// end sound when despawned. The loop plays even with sound effects off, at the volume of its creation.
class LinkSound final : public engine::ScriptComponent, public pool::PoolReceiver {
 public:
  ~LinkSound() override;

  engine::Ref<catalog::AudioClip> clipBegin, clipLoop, clipEnd;
  float volume = 1;
  engine::Ref<audio::AudioSource> mySrc;

  // Takes its audio source: looping clipLoop at volume x the global factor of now.
  void Awake() override;
  void OnSpawned(pool::SpawnPool& pool) override;
  void OnDespawned(pool::SpawnPool& pool) override;
  // The clips and volume; the source is its own.
  void CopyFrom(const LinkSound& o);

 private:
  engine::Routine BeginAtFixedStep();
};

// Plays the sound group `soundGroup` at its object while it moves; a change of moving takes effect only
// when it still holds `smoothtime` seconds later, so short stops do not break the steps.
class FootStepSound final : public engine::ScriptComponent {
 public:
  ~FootStepSound() override;

  bool moving = false;
  bool playing = false;
  engine::Vector3 lastposition;
  std::string soundGroup;
  float smoothtime = 0.5f;

  void SetMoving(bool b);

  void Start() override;
  void Update() override;
  // Stops the group on this object (when there is an audio manager).
  void OnDisable() override;
  void CopyFrom(const FootStepSound& o);

 private:
  engine::Routine Settle();
};

// Keeps its audio source's volume at the global sound-effect factor; the source is left alone until the
// factor differs from `mVolume`.
class SoundCtrl final : public engine::ScriptComponent {
 public:
  ~SoundCtrl() override;

  engine::Ref<audio::AudioSource> src;
  float mVolume = 1;

  void SetVolume(float v);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
};

// When enabled, plays its clip once, flat (2D) and at its own volume, on a new object "One shot audio"
// that is destroyed after the clip's length x max(time scale, 0.01) seconds of game time.
class UISound final : public engine::ScriptComponent {
 public:
  ~UISound() override;

  engine::Ref<catalog::AudioClip> clip;
  float volume = 1;

  void OnEnable() override;
  void CopyFrom(const UISound& o);
};
