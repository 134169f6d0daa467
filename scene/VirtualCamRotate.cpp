/*
 * Turns two inputs into a pose of the follow target and a camera distance. Awake looks up the
 * target and the offset stage and remembers the offset's direction; Update recomputes both results
 * from scratch when an input differs from the pair it applied last, so nothing accumulates.
 * RevertCam writes no pose itself: its tweens change the inputs, and Update picks them up.
 */
#include "scene/VirtualCamRotate.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"

namespace {

const engine::DeclareKind<VirtualCamRotate> kKind("VirtualCamRotate",
                                                  engine::Fields<VirtualCamRotate>()
                                                      .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                      .Add<&VirtualCamRotate::maxLeftAngel>("maxLeftAngel")
                                                      .Add<&VirtualCamRotate::maxRightAngel>("maxRightAngel")
                                                      .Add<&VirtualCamRotate::maxUpAngel>("maxUpAngel")
                                                      .Add<&VirtualCamRotate::maxDownAngel>("maxDownAngel")
                                                      .Add<&VirtualCamRotate::minForward>("minForward")
                                                      .Add<&VirtualCamRotate::maxForward>("maxForward")
                                                      .Add<&VirtualCamRotate::leftright>("leftright")
                                                      .Add<&VirtualCamRotate::updown>("updown")
                                                      .table);

// A float tween of one input toward 0; it ends quietly once the component is gone.
void RevertInput(const engine::Ref<VirtualCamRotate>& self, float VirtualCamRotate::*input, const std::string& id,
                 float time) {
  tween::Tweens::To<float>([self, input] { return self ? (*self).*input : 0.0f; },
                           [self, input](float v) {
                             if (self) (*self).*input = v;
                           },
                           0.0f, time)
      ->SetId(id);
}

}  // namespace

VirtualCamRotate::~VirtualCamRotate() = default;

void VirtualCamRotate::Awake() {
  auto* vcam = GetComponent<rig::VirtualCamera>();
  if (!vcam) throw engine::MissingObjectError("VirtualCamRotate: no virtual camera on its object");
  m_follow = engine::Ref<engine::Transform>(vcam->follow());
  auto* stage = dynamic_cast<rig::FollowOffsetStage*>(vcam->body());
  if (!stage) throw engine::MissingObjectError("VirtualCamRotate: the virtual camera has no follow-offset body stage");
  _transposer = engine::Ref<rig::FollowOffsetStage>(stage);
  // Only the direction is kept; Update supplies the length. The authored distance therefore lasts
  // until the first input change.
  m_lookdir = stage->followOffset.Normalized();
  // Overrides input values loaded from the fields. Zero also matches _leftright and _updown on a
  // fresh component, so Update stays idle until an input moves.
  leftright = updown = 0;
}

void VirtualCamRotate::RevertCam(std::string tweenid, float time) {
  const engine::Ref<VirtualCamRotate> self(this);
  RevertInput(self, &VirtualCamRotate::leftright, tweenid, time);
  RevertInput(self, &VirtualCamRotate::updown, tweenid, time);
}

void VirtualCamRotate::Update() {
  if (leftright == _leftright && updown == _updown) return;
  // Stored before the checks, so a missing target throws once per input change, not on every
  // frame.
  _leftright = leftright;
  _updown = updown;
  if (!m_follow) throw engine::MissingObjectError("VirtualCamRotate: the virtual camera has no follow target");
  if (!_transposer) throw engine::MissingObjectError("VirtualCamRotate: the follow-offset body stage is gone");
  // The limits carry their own sign: with the default fields, updown -0.5 gives -10 * 0.5 = -5
  // degrees, and updown 2 is capped at 40.
  const float pitch = updown < 0 ? maxDownAngel * std::min(-updown, 1.0f) : maxUpAngel * std::min(updown, 1.0f);
  const float yaw =
      leftright < 0 ? maxLeftAngel * std::min(-leftright, 1.0f) : maxRightAngel * std::min(leftright, 1.0f);
  m_follow->SetLocalEulerAngles({pitch, yaw, 0});
  // With the default fields, leftright 0.5 or -0.5 gives 15 + 0.5 * (12 - 15) = 13.5; updown has
  // no effect on the distance.
  _transposer->followOffset =
      m_lookdir * (maxForward + std::min(std::fabs(leftright), 1.0f) * (minForward - maxForward));
}
