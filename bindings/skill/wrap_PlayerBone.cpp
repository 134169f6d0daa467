// Script registration of PlayerBone, the anchor bones of a character model.
#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "skill/PlayerBone.h"

namespace bindings {

using skill::PlayerBone;

void RegisterPlayerBone(script::State& s) {
  // The bones are bound with Field, not ReadOnly, so scripts can assign them as well as read them.
  // A new bone member stays out of scripts' reach until it gets a line here.
  script::Class<PlayerBone>(s, "", "PlayerBone")
      .Base<engine::ScriptComponent>()
      .Func<&PlayerBone::GetChild>("GetChild")
      .Field<&PlayerBone::hphead>("hphead")
      .Field<&PlayerBone::root>("root")
      .Field<&PlayerBone::spine>("spine")
      .Field<&PlayerBone::atkBone>("atkBone")
      .Field<&PlayerBone::exBone1>("exBone1")
      .Field<&PlayerBone::exBone2>("exBone2")
      .Field<&PlayerBone::exBone3>("exBone3");
}

}  // namespace bindings
