/*
 * Each frame, steps the object's world position toward the followed transform; no progress is kept
 * between frames, so the target and the speed may change at any time.
 */
#include "scene/SmoothFollow.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Time.h"

namespace {
const engine::DeclareKind<SmoothFollow> kSmoothFollowKind("SmoothFollow",
                                                          engine::Fields<SmoothFollow>()
                                                              .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                              .Add<&SmoothFollow::speed>("speed")
                                                              .Add<&SmoothFollow::follow>("follow")
                                                              .table);
}  // namespace

SmoothFollow::~SmoothFollow() = default;

void SmoothFollow::Update() {
  engine::Transform* target = follow.Get();
  if (!target) return;
  engine::Transform* t = transform();
  // Scaling by the frame time keeps the pace independent of the frame rate: at speed 1 and a 0.02
  // second frame the step is at most 0.02 units.
  t->SetPosition(engine::Vector3::MoveTowards(t->position(), target->position(),
                                              speed * static_cast<float>(engine::Time::deltaTime())));
}
