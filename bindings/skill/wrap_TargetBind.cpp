// TargetBind crosses to scripts only as the proxies of SkillCtrl.myTars: its objects keep their identity
// and reach the members of the engine's component, and it has no surface of its own.
#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "skill/TargetBind.h"

namespace bindings {

void RegisterTargetBind(script::State& s) {
  script::Class<skill::TargetBind>::Hidden(s, "", "TargetBind").Base<engine::ScriptComponent>();
}

}  // namespace bindings
