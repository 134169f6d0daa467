// The virtual camera rig. A virtual camera follows a target with a lens (field of view, orthographic
// size, clip planes); its body stage, a component on the same object, places it relative to the target:
//   FollowOffsetStage  keeps the camera at the target's position plus the follow offset turned by the
//                      target's rotation (so turning the target orbits the camera), every LateUpdate
//   FramingStage       frames the target at a screen position; it only holds its values here
// Nothing drives a real camera from the rig headless: what the rig holds is read by those who need it.
// Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace rig {

struct LensSettings {
  float FieldOfView = 40;  // vertical, degrees
  float OrthographicSize = 10;
  float NearClipPlane = 0.1f;
  float FarClipPlane = 5000;
};

class VirtualCamera;

class BodyStage : public engine::Behaviour {
 public:
  // Places the camera for the frame; the base does nothing.
  virtual void Place(VirtualCamera&) {}

 protected:
  BodyStage() = default;
};

class FollowOffsetStage final : public BodyStage {
 public:
  engine::Vector3 followOffset{0, 0, -10};
  void Place(VirtualCamera& vcam) override;
};

class FramingStage final : public BodyStage {
 public:
  ~FramingStage() override;
  // 0..1 across and up the screen.
  float screenX = 0.5f;
  float screenY = 0.5f;
  float cameraDistance = 10;
};

class VirtualCamera final : public engine::ScriptComponent {
 public:
  engine::Transform* follow() const { return follow_.Get(); }
  void SetFollow(engine::Transform* t) { follow_ = engine::Ref<engine::Transform>(t); }
  engine::Transform* lookAt() const { return look_at_.Get(); }
  void SetLookAt(engine::Transform* t) { look_at_ = engine::Ref<engine::Transform>(t); }
  int priority = 10;
  LensSettings lens;

  // The first enabled body stage on this object; null when there is none.
  BodyStage* body() const;

  void LateUpdate() override;

 private:
  engine::Ref<engine::Transform> follow_;
  engine::Ref<engine::Transform> look_at_;
};

}  // namespace rig
