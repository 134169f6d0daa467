// Components on effect objects that scripts do not reach: a tilt to the ground slope, particles on real
// time, particle start values that follow the object's scale, and a debug overlay of the live particle
// count. The engine runs them. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Particles.h"

// Tilts the object about its own x axis to the slope under it: two probes cast down against `layer`, one
// at the object and one `radius` ahead; when both hit, the object looks from the first hit to the second.
class ParticleAutoUp final : public engine::ScriptComponent {
 public:
  enum class UpdateType : int32_t { OnEnable = 0, OnUpdate = 1 };

  ~ParticleAutoUp() override;

  float radius = 1;
  float rayOff = 1;
  UpdateType updateType = UpdateType::OnEnable;
  int32_t layer = 0;      // set at creation: the layer "Ground"
  engine::Vector3 offset;  // set at creation: (0, rayOff, 0)
  float maxDis = 0;        // set at creation: rayOff + 1
  // Forces the tilt every frame. Nothing else sets it, so with OnEnable and this false the component does
  // nothing after its creation.
  bool needupdate = false;

  void Awake() override;
  void LateUpdate() override;
  // The two probes and the tilt; a miss of either sets the local Euler angles to zero.
  void Tilt();
};

// Drives its object's particle system (children included) by real time, whatever the game's time scale.
class ParticleRealtimePlay final : public engine::ScriptComponent {
 public:
  ~ParticleRealtimePlay() override;

  engine::Ref<engine::ParticleSystem> particle;
  float lastTime = 0;

  void OnEnable() override;
  // Finds the system; without one logs "can not find particle in <name>" and drives nothing.
  void Start() override;
  void Update() override;
};

// Scales the start size, speed, rotation and gravity of the particle systems under the object (inactive
// ones too) with the object's local x scale, relative to the scale it had at its first frame.
class ParticlesSize final : public engine::ScriptComponent {
 public:
  ~ParticlesSize() override;

  std::vector<engine::Ref<engine::ParticleSystem>> particles;
  std::vector<float> OldStartSize, OldStartSpeed, OldStartRotation, OldgravityModifier;
  int32_t particlesLength = 0;
  float initScale = 0;
  float curScale = 0;  // the scale last seen

  void Start() override;
  // When the scale changed: each start value becomes the recorded one times scale / initScale (back to
  // the recorded values at the initial scale). An initial scale of 0 rescales nothing.
  void Update() override;
};

// Debug overlay: "count: <n>" of the live particles of every system in the scene at its first frame.
class ShowParticleCount final : public engine::ScriptComponent {
 public:
  ~ShowParticleCount() override;

  std::vector<engine::Ref<engine::ParticleSystem>> particles;
  int32_t num = 0;

  void Start() override;
  void LateUpdate() override;
  void OnGUI() override;
};
