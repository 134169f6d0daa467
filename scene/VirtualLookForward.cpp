/*
 * Compares the wanted length with the one applied last and rescales the follow offset when they
 * differ. Scripts and tweens write length; Update and PreviewInPlay carry it to the stage through
 * Apply.
 */
#include "scene/VirtualLookForward.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/tween/Tween.h"

namespace {

const engine::DeclareKind<VirtualLookForward> kKind("VirtualLookForward",
                                                    engine::Fields<VirtualLookForward>()
                                                        .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                        .Add<&VirtualLookForward::length>("length")
                                                        .table);

}  // namespace

VirtualLookForward::~VirtualLookForward() = default;

void VirtualLookForward::Awake() {
  auto* vcam = GetComponent<rig::VirtualCamera>();
  auto* stage = vcam ? dynamic_cast<rig::FollowOffsetStage*>(vcam->body()) : nullptr;
  transposer = engine::Ref<rig::FollowOffsetStage>(stage);
  if (!stage) return;
  // The stage's own distance replaces a length loaded from the fields, and setting both equal
  // keeps Update idle until length is written.
  m_length = length = stage->followOffset.Magnitude();
}

void VirtualLookForward::Update() {
  if (length == m_length) return;
  m_length = length;
  Apply();
}

void VirtualLookForward::Apply() {
  if (transposer) transposer->followOffset = transposer->followOffset.Normalized() * m_length;
}

void VirtualLookForward::SetNewEuler(engine::Vector3 euler) {
  if (!transposer) throw engine::MissingObjectError("VirtualLookForward: no follow-offset body stage");
  // Measured from the stage, not taken from length. If other code had set the offset's length to 9
  // while length is 12, the next Update sees the difference and restores 12.
  m_length = transposer->followOffset.Magnitude();
  transposer->followOffset = engine::Quaternion::Euler(euler) * engine::Vector3::forward() * m_length;
}

void VirtualLookForward::TweenAway(float value, float time) {
  if (value == m_length) return;
  const engine::Ref<VirtualLookForward> self(this);
  tween::Tweens::To<float>([self] { return self ? self->length : 0.0f; },
                           [self](float v) {
                             if (self) self->length = v;
                           },
                           value, time);
}

void VirtualLookForward::PreviewInPlay() {
  // Recorded first because Apply scales to m_length; the next Update then finds nothing to do.
  m_length = length;
  Apply();
}
