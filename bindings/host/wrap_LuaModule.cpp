#include "bindings/Bindings.h"
#include "host/LuaModule.h"
#include "platform/script/Binding.h"
#include "platform/script/Routines.h"

namespace bindings {

using host::LuaModule;

namespace {

std::shared_ptr<script::ScriptRoutine> loadTextFile(std::string path, std::function<void(const std::string&)> fn) {
  return script::ScriptRoutine::Wrap(LuaModule::LoadTextFile(std::move(path), std::move(fn)));
}

}  // namespace

void RegisterLuaModule(script::State& s) {
  script::Class<LuaModule>(s, "", "LuaModule")
      .Base<engine::ScriptComponent>()
      .Func<&LuaModule::IsDirExist>("IsDirExist")
      .Func<&LuaModule::GetFiles>("GetFiles")
      .Func<&LuaModule::PackFiles>("PackFiles")
      .Func<&LuaModule::UnpackFiles>("UnpackFiles")
      .Func<&LuaModule::UnpackUseZipFile>("UnpackUseZipFile")
      .Func<&LuaModule::GetInstance>("GetInstance")
      .Func<&LuaModule::CreateDirectory>("CreateDirectory")
      .Func<script::Defaults<&LuaModule::DeleteFile, false>>("DeleteFile")
      .Func<&loadTextFile>("LoadTextFile")
      .Func<&LuaModule::SetOnConnect>("SetOnConnect")
      .Func<&LuaModule::SetOnDisconnect>("SetOnDisconnect")
      .Func<&LuaModule::SetOnReceive>("SetOnReceive")
      .Func<&LuaModule::OnConnect>("OnConnect")
      .Func<&LuaModule::OnDisconnect>("OnDisconnect")
      .Func<&LuaModule::OnReceive>("OnReceive")
      .Func<&LuaModule::GetSocketClient>("GetSocketClient")
      .Func<&LuaModule::InitKB>("InitKB")
      .Func<&LuaModule::InitSocket>("InitSocket")
      .Func<&LuaModule::Awake>("Awake")
      .Func<&LuaModule::Update>("Update")
      .Func<&LuaModule::OnApplicationQuit>("OnApplicationQuit")
      .StaticField<&LuaModule::lockReadZip>("lockReadZip");
}

}  // namespace bindings
