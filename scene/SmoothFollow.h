// Moves its object toward another in a straight line at a bounded speed, never past it. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

class SmoothFollow final : public engine::ScriptComponent {
 public:
  ~SmoothFollow() override;

  float speed = 1;  // units per second of game time
  engine::Ref<engine::Transform> follow;

  // At most speed x frame time toward follow's world position; it arrives exactly when that is within the
  // step. Without follow the object stays.
  void Update() override;
};
