// Script registration of DiceCtrl, the dice of the board modes.
#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "skill/Board.h"

namespace bindings {

using skill::DiceCtrl;

void RegisterDiceCtrl(script::State& s) {
  script::Class<DiceCtrl>(s, "", "DiceCtrl")
      .Base<engine::Behaviour>()
      .Func<&DiceCtrl::PlayAnimation>("PlayAnimation")
      .Field<&DiceCtrl::Animator>("Animator");
}

}  // namespace bindings
