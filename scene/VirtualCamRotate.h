// Orbits a virtual camera around its follow target from two inputs in -1..1: `updown` pitches the target
// up to maxUpAngel (or down to maxDownAngel), `leftright` yaws it up to maxRightAngel (maxLeftAngel) and
// brings the camera from maxForward in to minForward along its follow offset's direction. Inputs beyond
// -1..1 act as -1 or 1. Needs a virtual camera on the same object with a follow-offset body stage and a
// follow target (engine::MissingObjectError otherwise). Main thread only.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/rig/VirtualCamera.h"

class VirtualCamRotate : public engine::ScriptComponent {
 public:
  ~VirtualCamRotate() override;

  float maxLeftAngel = -120;
  float maxRightAngel = 120;
  float maxUpAngel = 40;
  float maxDownAngel = -10;
  float minForward = 12;
  float maxForward = 15;
  float leftright = 0;
  float updown = 0;

  // Tweens both inputs back to 0 over `time` seconds, each tween tagged with `tweenid`.
  void RevertCam(std::string tweenid, float time);

  void Awake() override;
  // Applies the inputs when either changed since the last frame.
  void Update() override;

 private:
  engine::Ref<engine::Transform> m_follow;
  engine::Vector3 m_lookdir;
  engine::Ref<rig::FollowOffsetStage> _transposer;
  float _leftright = 0;
  float _updown = 0;
};
