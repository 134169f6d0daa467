/*
 * Copies the target's position plus an offset to its own object in each Update; with no target, or
 * once it is destroyed, the object stays where it was.
 */
#include "scene/ParticleFollow.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"

namespace {
const engine::DeclareKind<ParticleFollow> kParticleFollowKind("ParticleFollow",
                                                              engine::Fields<ParticleFollow>()
                                                                  .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                                  .Add<&ParticleFollow::target>("target")
                                                                  .Add<&ParticleFollow::offset>("offset")
                                                                  .table);
}  // namespace

ParticleFollow::~ParticleFollow() = default;

void ParticleFollow::Update() {
  // The offset is not turned with the target: a target at (1, 0, 2) and an offset of (0, 3, 0)
  // give (1, 3, 2).
  if (engine::Transform* t = target.Get()) transform()->SetPosition(t->position() + offset);
}
