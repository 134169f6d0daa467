// Keeps an effect at a target's position plus an offset, every frame. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

class ParticleFollow final : public engine::ScriptComponent {
 public:
  ~ParticleFollow() override;

  engine::Ref<engine::Transform> target;
  engine::Vector3 offset;

  void Update() override;
};
