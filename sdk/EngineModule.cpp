#include "sdk/EngineModule.h"

#include <array>
#include <system_error>
#include <vector>

#include "host/ScriptCallbacks.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SettingsKeys.h"
#include "platform/jni/Method.h"
#include "sdk/Md5.h"
#include "sdk/Network.h"
#include "sdk/SettingsKeys.h"

namespace sdk {

using engine::Log;
using jni::StaticMethod;
using Text = std::string_view;

namespace {

constexpr Text kActivity = EngineModule::KOVRA_CLASS;
constexpr Text kSdk = EngineModule::SDK_CLASS;

// The host's static methods, checked against their JNI signatures at compile time.
constexpr StaticMethod<void(int32_t, Text, bool)> kSetLocalNotification{kActivity, "setLocalNotification",
                                                                        "(ILjava/lang/String;Z)V"};
constexpr StaticMethod<void()> kClearLocalNotification{kActivity, "clearLocalNotification", "()V"};
constexpr StaticMethod<int32_t()> kGetSdkType{kActivity, "getSdkType", "()I"};
constexpr StaticMethod<int32_t()> kGetSdkLanguage{kActivity, "getSdkLanguage", "()I"};
constexpr StaticMethod<void(int32_t)> kOpenLoginView{kSdk, "openLoginView", "(I)V"};
constexpr StaticMethod<void(int32_t, Text, Text, Text, Text, Text, Text)> kOpenPayView{
    kSdk, "openPayView",
    "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
    "Ljava/lang/String;)V"};
constexpr StaticMethod<void()> kOpenExitView{kSdk, "openExitView", "()V"};
constexpr StaticMethod<void(Text, Text, Text, Text, Text, Text, Text)> kSetUserInfo{
    kSdk, "setUserInfo",
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
    "Ljava/lang/String;Ljava/lang/String;)V"};
constexpr StaticMethod<void(Text, Text, Text)> kSetExtraInfo{
    kSdk, "setExtraInfo", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"};
constexpr StaticMethod<void(int32_t)> kShowRewardedVideo{kSdk, "showRewardedVideo", "(I)V"};
constexpr StaticMethod<void(int32_t)> kSetServerID{kSdk, "setServerID", "(I)V"};
constexpr StaticMethod<void()> kLogoutAccount{kSdk, "logoutAccount", "()V"};
constexpr StaticMethod<void()> kSwitchAccount{kSdk, "switchAccount", "()V"};
constexpr StaticMethod<void(Text, Text)> kServerDelivery{kSdk, "serverDelivery",
                                                         "(Ljava/lang/String;Ljava/lang/String;)V"};
constexpr StaticMethod<void(Text, Text)> kSetGameEvent{kSdk, "setGameEvent",
                                                       "(Ljava/lang/String;Ljava/lang/String;)V"};
constexpr StaticMethod<std::optional<std::string>(Text, Text, Text)> kCallSdkFunc{
    kSdk, "callSdkFunc", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"};

// Vibration: the activity's system service and the platform's one-shot effect.
constexpr jni::Method<jni::Object(Text)> kGetSystemService{"getSystemService",
                                                           "(Ljava/lang/String;)Ljava/lang/Object;"};
constexpr StaticMethod<jni::Object(int64_t, int32_t)> kCreateOneShot{
    "android/os/VibrationEffect", "createOneShot", "(JI)Landroid/os/VibrationEffect;"};
constexpr jni::Method<void(jni::Object)> kVibrateEffect{"vibrate", "(Landroid/os/VibrationEffect;)V"};
constexpr jni::Method<void(int64_t)> kVibrate{"vibrate", "(J)V"};
constexpr Text kCurrentActivitySig = "Landroid/app/Activity;";
constexpr int32_t kOneShotAmplitude = 255;

constexpr std::array<const char*, 5> kSdkKeys = {"OnSdkLoginRet", "OnSdkPayRet", "OnSdkSwitchAccount",
                                                 "OnSdkUserLogout", "OnSdkExtraEvent"};

jni::Bridge& Java() { return jni::Bridge::Current(); }

}  // namespace

std::string EngineModule::MD5KEY() { return Md5KeySetting(); }

void EngineModule::SetLocalNotify(int32_t time, Text msg, bool sound) {
  kSetLocalNotification(Java(), time, msg, sound);
}
void EngineModule::ClearLocalNofity() { kClearLocalNotification(Java()); }
int32_t EngineModule::GetSDKType() { return kGetSdkType(Java()); }
int32_t EngineModule::GetLanguageType() { return kGetSdkLanguage(Java()); }
void EngineModule::OpenLoginView(int32_t arg) { kOpenLoginView(Java(), arg); }
void EngineModule::OpenPayView(int32_t areaId, Text account, Text roleId, Text productId, Text exInfo,
                               Text itemName, Text money) {
  kOpenPayView(Java(), areaId, account, roleId, productId, exInfo, itemName, money);
}
void EngineModule::OpenExitView() { kOpenExitView(Java()); }
void EngineModule::SetUserInfo(Text roleId, Text roleName, Text areaId, Text areaName, Text lv, Text coin,
                               Text currency) {
  kSetUserInfo(Java(), roleId, roleName, areaId, areaName, lv, coin, currency);
}
void EngineModule::SetExtraInfo(Text arg1, Text arg2, Text arg3) { kSetExtraInfo(Java(), arg1, arg2, arg3); }
void EngineModule::ShowRewardedVideo(int32_t arg, bool) { kShowRewardedVideo(Java(), arg); }
void EngineModule::SetServerID(int32_t id) { kSetServerID(Java(), id); }
void EngineModule::LogoutAccount() { kLogoutAccount(Java()); }
void EngineModule::SwitchAccount() { kSwitchAccount(Java()); }
void EngineModule::ServerDelivery(Text arg1, Text arg2) { kServerDelivery(Java(), arg1, arg2); }
void EngineModule::SetGameEvent(Text s1, Text s2) { kSetGameEvent(Java(), s1, s2); }
std::optional<std::string> EngineModule::CallSdkFunc(Text s1, Text s2, Text s3) {
  return kCallSdkFunc(Java(), s1, s2, s3);
}

void EngineModule::Vibrate(int32_t time) {
  jni::Bridge& java = Java();
  std::string player = engine::Settings::Get(keys::kJavaPlayerClass);
  jni::Object activity = java.GetStatic<jni::Object>(player, "currentActivity", kCurrentActivitySig);
  // A missing activity or vibrator is logged by the bridge; the calls on it then do nothing.
  jni::Object vibrator = kGetSystemService(java, activity, "vibrator");
  if (engine::Settings::Get(engine::keys::kOperatingSystem).find("API-26") != std::string::npos) {
    jni::Object effect = kCreateOneShot(java, int64_t{time}, kOneShotAmplitude);
    kVibrateEffect(java, vibrator, effect);
  } else {
    kVibrate(java, vibrator, int64_t{time});
  }
}

std::string EngineModule::DoGetHostAddresses(Text hostname) {
  std::vector<std::string> addresses = NetworkQuery::Current().Resolve(hostname);
  if (addresses.empty())
    throw std::system_error(std::make_error_code(std::errc::address_not_available),
                            "no address for host \"" + std::string(hostname) + "\"");
  return addresses.front();
}

std::string EngineModule::GetMD5String(Text input, Text key) { return KeyedMd5(input, key); }

void EngineModule::OnLoginCall(Text userid, Text code, Text sign, Text loginType, Text cchId) {
  Forward(loginRetCallback, userid, code, sign, loginType, cchId);
}
void EngineModule::OnPayCall(Text key, Text sign, Text extra) { Forward(payRetCallback, key, sign, extra); }
void EngineModule::OnSdkEvent(Text s1, Text s2, Text s3) { Forward(sdkEventCallback, s1, s2, s3); }

void EngineModule::SetCallback(const script::Ref& lua) {
  // The SDK keys are read first and stored last, so a bad value anywhere leaves the whole old binding.
  script::Table table = host::CallbackTable(lua);
  auto fns = host::ReadCallbacks(table, kSdkKeys);
  LuaBehaviour::SetCallback(lua);
  loginRetCallback = std::move(fns[0]);
  payRetCallback = std::move(fns[1]);
  switchCallback = std::move(fns[2]);
  logoutCallback = std::move(fns[3]);
  sdkEventCallback = std::move(fns[4]);
}

void EngineModule::Awake() {
  m_instModule = this;
  auto entry = [this](void (EngineModule::*f)(const std::string&)) {
    return [this, f](const std::string& text) { (this->*f)(text); };
  };
  messages_ = Java().AddReceiver(gameObject()->GetName(),
                                 {{"OnLoginRet", entry(&EngineModule::OnLoginRet)},
                                  {"OnPayRet", entry(&EngineModule::OnPayRet)},
                                  {"OnPayCreateOrder", entry(&EngineModule::OnPayCreateOrder)},
                                  {"OnAccountSwitch", entry(&EngineModule::OnAccountSwitch)},
                                  {"OnUserLogout", entry(&EngineModule::OnUserLogout)},
                                  {"OnSdkExtraEvent", entry(&EngineModule::OnSdkExtraEvent)}});
}

void EngineModule::Start() { ClearLocalNofity(); }

void EngineModule::OnDestroy() {
  messages_.Reset();
  LuaBehaviour::OnDestroy();
}

namespace {

// The values of `keys` in `msg`, in that order; none (logged without the text, which may carry tokens)
// when the message is not well formed or lacks one of them.
template <size_t N>
std::optional<std::array<std::string, N>> Read(const std::optional<EngineModule::Pairs>& pairs, const char* entry,
                                               const std::array<const char*, N>& keys) {
  if (!pairs) {
    Log::Warning(std::string("EngineModule: malformed ") + entry + " message dropped");
    return std::nullopt;
  }
  std::array<std::string, N> out;
  for (size_t i = 0; i < N; ++i) {
    auto it = pairs->find(keys[i]);
    if (it == pairs->end()) {
      Log::Warning(std::string("EngineModule: ") + entry + " message without \"" + keys[i] + "\" dropped");
      return std::nullopt;
    }
    out[i] = it->second;
  }
  return out;
}

}  // namespace

void EngineModule::OnLoginRet(const std::string& args) {
  static constexpr std::array<const char*, 5> keys = {"userid", "code", "sign", "logintype", "cchid"};
  if (auto v = Read(ParseMsg(args), "OnLoginRet", keys)) OnLoginCall((*v)[0], (*v)[1], (*v)[2], (*v)[3], (*v)[4]);
}

void EngineModule::OnPayRet(const std::string& args) {
  static constexpr std::array<const char*, 3> keys = {"key", "sign", "extra"};
  if (auto v = Read(ParseMsg(args), "OnPayRet", keys)) OnPayCall((*v)[0], (*v)[1], (*v)[2]);
}

void EngineModule::OnPayCreateOrder(const std::string& args) { OnSdkEvent("payorder", args, ""); }

void EngineModule::OnAccountSwitch(const std::string&) { Forward(switchCallback); }

void EngineModule::OnUserLogout(const std::string&) { Forward(logoutCallback); }

void EngineModule::OnSdkExtraEvent(const std::string& args) {
  static constexpr std::array<const char*, 3> keys = {"EVENT_NAME", "ARG1", "ARG2"};
  auto v = Read(ParseMsg(args), "OnSdkExtraEvent", keys);
  if (!v) return;
  // The user declined the privacy terms: the application must end even when the script's handler fails.
  struct QuitAfter {
    bool quit;
    ~QuitAfter() {
      if (quit) engine::Application::Quit();
    }
  } quit_after{(*v)[0] == "wx_user_privacy_cancel"};
  OnSdkEvent((*v)[0], (*v)[1], (*v)[2]);
}

}  // namespace sdk
