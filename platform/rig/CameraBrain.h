// The rig's brain: a component beside a camera that shows which virtual camera the camera looks through.
// A timeline's camera track (CameraTrack.h), bound to the brain, sets the camera of its active shot;
// outside the shots there is none. Headless, the brain drives nothing. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/render/Camera.h"
#include "platform/rig/VirtualCamera.h"

namespace rig {

class CameraBrain final : public engine::Behaviour {
 public:
  ~CameraBrain() override;

  // The camera on the brain's object; null when there is none.
  engine::Camera* OutputCamera() const { return GetComponent<engine::Camera>(); }
  // The virtual camera of the timeline shot under way; null outside shots (or once it is destroyed).
  VirtualCamera* ActiveVirtualCamera() const { return shot_.Get(); }
  void SetTimelineCamera(VirtualCamera* vcam) { shot_ = engine::Ref<VirtualCamera>(vcam); }

 private:
  engine::Ref<VirtualCamera> shot_;
};

}  // namespace rig
