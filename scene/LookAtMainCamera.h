// Turns one axis of its object toward the main camera every frame: the right axis (X), the up axis (Y)
// or the forward axis (Z), each by the shortest rotation from the unturned axis. The camera's transform is
// cached until that camera is destroyed; a frame without a main camera does nothing. Main thread only.
#pragma once

#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Transform.h"

enum class LookAxis { X = 0, Y = 1, Z = 2 };

template <>
struct engine::EnumNames<LookAxis> {
  static constexpr std::pair<const char*, LookAxis> values[] = {
      {"X", LookAxis::X}, {"Y", LookAxis::Y}, {"Z", LookAxis::Z}};
};

class LookAtMainCamera : public engine::ScriptComponent {
 public:
  ~LookAtMainCamera() override;

  LookAxis lookaxis = LookAxis::Y;

  void Update() override;

 private:
  engine::Ref<engine::Transform> mainCamTr;
};
