#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "scene/BuffCtrl.h"

namespace bindings {

using BuffMode = BuffCtrl::BuffMode;

void RegisterBuffCtrl(script::State& s) {
  // The mode's values cross to scripts, but scripts get no table of them.
  script::HiddenEnum<BuffMode>(s, "BuffCtrl", "BuffMode")
      .Value("Additive", BuffMode::Additive)
      .Value("Single", BuffMode::Single);
  script::Class<BuffCtrl>(s, "", "BuffCtrl")
      .Base<engine::ScriptComponent>()
      .Func<&BuffCtrl::SetBuffCount>("SetBuffCount")
      .Field<&BuffCtrl::buffmode>("buffmode")
      .Field<&BuffCtrl::effects>("effects");
}

}  // namespace bindings
