#include "bindings/Bindings.h"
#include "host/LuaBehaviour.h"
#include "platform/script/Binding.h"

namespace bindings {

using host::LuaBehaviour;

void RegisterLuaBehaviour(script::State& s) {
  script::Class<LuaBehaviour>(s, "", "LuaBehaviour")
      .Base<engine::ScriptComponent>()
      .Func<&LuaBehaviour::SetCallback>("SetCallback")
      .Func<&LuaBehaviour::Awake>("Awake")
      .Func<&LuaBehaviour::Start>("Start")
      .Func<&LuaBehaviour::OnEnable>("OnEnable")
      .Func<&LuaBehaviour::Update>("Update")
      .Func<&LuaBehaviour::LateUpdate>("LateUpdate")
      .Func<&LuaBehaviour::FixedUpdate>("FixedUpdate")
      .Func<&LuaBehaviour::OnDisable>("OnDisable")
      .Func<&LuaBehaviour::OnApplicationQuit>("OnApplicationQuit")
      .Func<&LuaBehaviour::OnDestroy>("OnDestroy")
      .Func<&LuaBehaviour::OnApplicationPause>("OnApplicationPause")
      .Func<&LuaBehaviour::OnTriggerEnter>("OnTriggerEnter")
      .Func<&LuaBehaviour::OnTriggerExit>("OnTriggerExit")
      .Func<&LuaBehaviour::OnTriggerStay>("OnTriggerStay")
      .Func<&LuaBehaviour::OnColliderEnter>("OnColliderEnter")
      .Func<&LuaBehaviour::OnColliderExit>("OnColliderExit")
      .Func<&LuaBehaviour::OnColliderStay>("OnColliderStay")
      .Field<&LuaBehaviour::luaObj>("luaObj");
}

}  // namespace bindings
