#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "scene/FightEffectCtrl.h"

namespace bindings {

void RegisterFightEffectCtrl(script::State& s) {
  script::Class<FightEffectCtrl>(s, "", "FightEffectCtrl")
      .Base<engine::ScriptComponent>()
      .Func<&FightEffectCtrl::Init>("Init")
      .Func<&FightEffectCtrl::SetEffectSpeed>("SetEffectSpeed")
      .Field<&FightEffectCtrl::_Particles>("_Particles");
}

}  // namespace bindings
