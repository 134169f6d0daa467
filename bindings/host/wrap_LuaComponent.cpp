#include "bindings/Bindings.h"
#include "host/LuaComponent.h"
#include "platform/script/Binding.h"

namespace bindings {

using host::LuaComponent;

void RegisterLuaComponent(script::State& s) {
  script::Class<LuaComponent>(s, "", "LuaComponent")
      .Base<host::LuaBehaviour>()
      .Func<script::Defaults<&LuaComponent::AddLuaComponent, script::Literal("")>>("AddLuaComponent")
      .Func<&LuaComponent::GetOrAndLuaComponent>("GetOrAndLuaComponent")
      .Func<&LuaComponent::GetLuaClass>("GetLuaClass")
      .Field<&LuaComponent::luaClassName>("luaClassName")
      .Field<&LuaComponent::args>("args")
      .Field<&LuaComponent::transformField>("transform");
}

}  // namespace bindings
