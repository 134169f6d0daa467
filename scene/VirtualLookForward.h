// Holds the distance of a virtual camera from its follow target: whenever `length` changes (scripts,
// a TweenAway tween), the follow offset keeps its direction and takes that length. Without a virtual
// camera with a follow-offset body stage on the object it does nothing, except SetNewEuler, which then
// throws engine::MissingObjectError. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/rig/VirtualCamera.h"

class VirtualLookForward : public engine::ScriptComponent {
 public:
  ~VirtualLookForward() override;

  float length = 0;  // the wanted distance

  // Turns the follow offset to the forward axis rotated by `euler` (degrees), keeping its length.
  void SetNewEuler(engine::Vector3 euler);
  // Tweens `length` to `value` over `time` seconds, unless `value` is the distance applied last.
  void TweenAway(float value, float time);
  // Applies `length` at once.
  void PreviewInPlay();

  void Awake() override;
  void Update() override;

 private:
  void Apply();

  engine::Ref<rig::FollowOffsetStage> transposer;
  float m_length = 0;  // the distance applied last
};
