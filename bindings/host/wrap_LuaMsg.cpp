#include "bindings/Bindings.h"
#include "host/LuaMsg.h"
#include "platform/script/Binding.h"

namespace bindings {

using host::LuaMsg;

void RegisterLuaMsg(script::State& s) {
  script::Class<LuaMsg>(s, "", "LuaMsg")
      .Base<engine::ScriptComponent>()
      .Field<&LuaMsg::id>("id")
      .Field<&LuaMsg::type>("type")
      .Field<&LuaMsg::arg1>("arg1")
      .Field<&LuaMsg::arg2>("arg2")
      .Field<&LuaMsg::exInt1>("exInt1")
      .Field<&LuaMsg::exInt2>("exInt2")
      .Field<&LuaMsg::exStr1>("exStr1")
      .Field<&LuaMsg::exStr2>("exStr2");
}

}  // namespace bindings
