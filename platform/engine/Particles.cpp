/*
 * Registers the particle component's settable fields by name and keeps its simulated clock.
 * Simulate is the only code here that moves that clock; it changes neither the live count nor the
 * playing flag.
 */
#include "platform/engine/Particles.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"

namespace engine {

namespace {
const DeclareKind<ParticleSystem> kParticleKind("ParticleSystem",
                                                Fields<ParticleSystem>()
                                                    .Add<&ParticleSystem::simulationSpeed>("simulationSpeed")
                                                    .Add<&ParticleSystem::startSize>("startSize")
                                                    .Add<&ParticleSystem::startSpeed>("startSpeed")
                                                    .Add<&ParticleSystem::startRotation>("startRotation")
                                                    .Add<&ParticleSystem::gravityModifier>("gravityModifier")
                                                    .Add<&ParticleSystem::particleCount>("particleCount")
                                                    .table);
}  // namespace

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  // With restart the clock is set to t, otherwise t is added: Simulate(2) and then Simulate(3,
  // true, false) leaves 5, while a plain Simulate(3) leaves 3.
  auto step = [t, restart](ParticleSystem& ps) {
    if (restart) ps.time_ = 0;
    ps.time_ += t;
  };
  if (!withChildren) {
    step(*this);
    return;
  }
  // This path has no separate step for this object, which advances only as a member of the
  // returned list.
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) step(*ps);
}

}  // namespace engine
