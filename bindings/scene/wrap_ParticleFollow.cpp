#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "scene/ParticleFollow.h"

namespace bindings {

void RegisterParticleFollow(script::State& s) {
  script::Class<ParticleFollow>(s, "", "ParticleFollow")
      .Base<engine::ScriptComponent>()
      .Field<&ParticleFollow::target>("target")
      .Field<&ParticleFollow::offset>("offset");
}

}  // namespace bindings
