// The speed of every particle system of an effect, set at once (slow motion, hit pauses). Main thread
// only.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Particles.h"

class FightEffectCtrl final : public engine::ScriptComponent {
 public:
  ~FightEffectCtrl() override;

  // Set by scene data, or found at creation.
  std::vector<engine::Ref<engine::ParticleSystem>> _Particles;

  // When _Particles is empty: every particle system on the object and its active children.
  void Init();
  // The simulation speed of each system of _Particles that still exists.
  void SetEffectSpeed(float speed);

  void Awake() override { Init(); }
};
