// What kind of template a scene is and which cameras it brings; scripts read it after loading one.
// It has no behaviour. Main thread only.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/rig/VirtualCamera.h"

class SceneConf final : public engine::ScriptComponent {
 public:
  // Numbered with gaps, and spelled, as scene data stores them.
  enum class SceneType : int32_t { NONE = 0, HOME = 1, GATE = 2, ROLE = 3, MOVIES = 10, EX1 = 20, Ex2 = 21, Ex3 = 22 };

  ~SceneConf() override;

  SceneType type = SceneType::NONE;
  engine::Ref<rig::VirtualCamera> mainCamera;
  engine::Ref<rig::VirtualCamera> animCamera;
  engine::Ref<rig::VirtualCamera> exCamera1;
  engine::Ref<rig::VirtualCamera> exCamera2;
  engine::Ref<engine::Transform> center;
};
