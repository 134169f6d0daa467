/*
 * Exposes the particle system to scripts as a component and not a behaviour, so it does not
 * inherit enabled. The start values and simulation settings are bound as fields, while the
 * particle count, playing state and time can only be read.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/engine/Particles.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::ParticleSystem;

void RegisterParticleSystem(script::State& s, const char* name) {
  // Simulate may leave out its last two arguments, which are then both true.
  script::Class<ParticleSystem>(s, "", name)
      .Base<engine::Component>()
      .Field<&ParticleSystem::simulationSpeed>("simulationSpeed")
      .Field<&ParticleSystem::startSize>("startSize")
      .Field<&ParticleSystem::startSpeed>("startSpeed")
      .Field<&ParticleSystem::startRotation>("startRotation")
      .Field<&ParticleSystem::gravityModifier>("gravityModifier")
      .ReadOnly<&ParticleSystem::particleCount>("particleCount")
      .ReadOnly<&ParticleSystem::isPlaying>("isPlaying")
      .ReadOnly<&ParticleSystem::time>("time")
      .Func<&ParticleSystem::Play>("Play")
      .Func<&ParticleSystem::Stop>("Stop")
      .Func<script::Defaults<&ParticleSystem::Simulate, true, true>>("Simulate");
}

}  // namespace bindings
