/*
 * Gives scripts one class for the host platform's services: login, payment and account views,
 * notifications, address lookup, crash reports and device helpers. Requests go out through
 * functions such as OpenLoginView, while SetCallback and handlers such as OnLoginCall and
 * OnSdkEvent are bound on the same class. The static m_instModule is bound beside them.
 */
#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "sdk/EngineModule.h"

namespace bindings {

using sdk::EngineModule;

void RegisterEngineModule(script::State& s) {
  // No New is registered here, unlike for AnalyticsBridge. The quoted names are the script
  // interface, ClearLocalNofity included: changing a string still compiles in C++ but breaks the
  // scripts that look it up. ShowRewardedVideo passes false for its last argument when it is left
  // out.
  script::Class<EngineModule>(s, "", "EngineModule")
      .Base<host::LuaBehaviour>()
      .Func<script::Defaults<&EngineModule::OpenFolder, script::Literal("")>>("OpenFolder")
      .Func<&EngineModule::SetLocalNotify>("SetLocalNotify")
      .Func<&EngineModule::ClearLocalNofity>("ClearLocalNofity")
      .Func<&EngineModule::GetSDKType>("GetSDKType")
      .Func<&EngineModule::GetLanguageType>("GetLanguageType")
      .Func<&EngineModule::OpenLoginView>("OpenLoginView")
      .Func<&EngineModule::OpenPayView>("OpenPayView")
      .Func<&EngineModule::OpenUserCenter>("OpenUserCenter")
      .Func<&EngineModule::OpenExitView>("OpenExitView")
      .Func<&EngineModule::SetUserInfo>("SetUserInfo")
      .Func<&EngineModule::SetExtraInfo>("SetExtraInfo")
      .Func<script::Defaults<&EngineModule::ShowRewardedVideo, false>>("ShowRewardedVideo")
      .Func<&EngineModule::OpenUrl>("OpenUrl")
      .Func<&EngineModule::SetServerID>("SetServerID")
      .Func<&EngineModule::LogoutAccount>("LogoutAccount")
      .Func<&EngineModule::SwitchAccount>("SwitchAccount")
      .Func<&EngineModule::DoGetHostAddresses>("DoGetHostAddresses")
      .Func<&EngineModule::Ipv4ToIpv6>("Ipv4ToIpv6")
      .Func<&EngineModule::ServerDelivery>("ServerDelivery")
      .Func<&EngineModule::SetGameEvent>("SetGameEvent")
      .Func<&EngineModule::CallSdkFunc>("CallSdkFunc")
      .Func<&EngineModule::Vibrate>("Vibrate")
      .Func<&EngineModule::GetMD5String>("GetMD5String")
      .Func<&EngineModule::GetVoiceLen>("GetVoiceLen")
      .Func<&EngineModule::InitCrashReport>("InitCrashReport")
      .Func<&EngineModule::SetCrashReportUserID>("SetCrashReportUserID")
      .Func<&EngineModule::Start>("Start")
      .Func<&EngineModule::Update>("Update")
      .Func<&EngineModule::SetCallback>("SetCallback")
      .Func<&EngineModule::OnLoginCall>("OnLoginCall")
      .Func<&EngineModule::OnPayCall>("OnPayCall")
      .Func<&EngineModule::OnSdkEvent>("OnSdkEvent")
      .StaticField<&EngineModule::EngineVersion>("EngineVersion")
      .StaticField<&EngineModule::m_instModule>("m_instModule");
}

}  // namespace bindings
