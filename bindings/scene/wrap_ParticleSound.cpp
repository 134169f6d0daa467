#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "scene/ParticleSound.h"

namespace bindings {

void RegisterParticleSound(script::State& s) {
  script::Class<ParticleSound>(s, "", "ParticleSound")
      .Base<engine::ScriptComponent>()
      .Func<script::Defaults<&ParticleSound::PlaySoundAtPoint, 0.0f>>("PlaySoundAtPoint")
      .Field<&ParticleSound::clip>("clip")
      .Field<&ParticleSound::volume>("volume")
      .Field<&ParticleSound::loopTime>("loopTime")
      .StaticField<&ParticleSound::audioSource>("audioSource")
      .StaticField<&ParticleSound::globalVolRate>("globalVolRate")
      .StaticField<&ParticleSound::active>("active");
}

}  // namespace bindings
