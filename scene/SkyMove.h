// Turns the sky slowly: the sky material's "_Rotation" (a property of the sky shader, which is scene
// content) grows by `speed` degrees a second of game time, without wrapping. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/render/Material.h"

class SkyMove final : public engine::ScriptComponent {
 public:
  ~SkyMove() override;

  engine::Ref<engine::Material> sky;
  float speed = 0.5f;
  float startRot = 0;

  // Takes the engine's sky material and its rotation; with no sky material the component does nothing.
  void Start() override;
  void Update() override;
};
