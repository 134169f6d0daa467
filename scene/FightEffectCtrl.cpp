/*
 * Collects the particle systems under an object once and later writes one playback speed to those
 * that still exist; a list already filled is kept as it is, so Init may run again without adding
 * duplicates.
 */
#include "scene/FightEffectCtrl.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"

namespace {
const engine::DeclareKind<FightEffectCtrl> kFightEffectCtrlKind(
    "FightEffectCtrl",
    engine::Fields<FightEffectCtrl>().Add<&engine::Behaviour::SetEnabled>("enabled").Add<&FightEffectCtrl::_Particles>("_Particles").table);
}  // namespace

FightEffectCtrl::~FightEffectCtrl() = default;

void FightEffectCtrl::Init() {
  if (!_Particles.empty()) return;
  for (engine::ParticleSystem* ps : gameObject()->GetComponentsInChildren<engine::ParticleSystem>()) _Particles.emplace_back(ps);
}

void FightEffectCtrl::SetEffectSpeed(float speed) {
  for (const auto& ref : _Particles)
    if (engine::ParticleSystem* ps = ref.Get()) ps->simulationSpeed = speed;
}
