// The scripts' way to the Android host: static calls into the app's activity and SDK bridge classes over
// JNI, a few device services, and the SDK's results, which the Java side sends to the scene object that
// carries this component as messages by method name with one text each.
//
// Result messages are key=value pairs joined by "&" (no escaping). A message that is empty, has a piece
// without "=", names a key twice or lacks a key its entry point reads is dropped whole: no script
// function is called. The results are passed on as they came: only the game server can verify a login
// or a purchase (their "sign" values are for it).
//
// Calls go through the process's bridge (jni::Bridge::Current()). The component receives, through the
// bridge installed at its creation, the messages addressed to its scene object's name at creation; they
// arrive on the main thread, at the start of a frame. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/LuaBehaviour.h"
#include "platform/engine/Object.h"
#include "platform/jni/Bridge.h"
#include "sdk/HostMessage.h"

namespace sdk {

class EngineModule : public host::LuaBehaviour {
 public:
  static constexpr std::string_view KOVRA_CLASS = "net/tolmerin/kovra/KovraActivity";
  static constexpr std::string_view SDK_CLASS = "net/tolmerin/extensions/MyAndroidSdk";
  static constexpr std::string_view KOVRA_ACTIVE = "net.tolmerin.kovra.KovraActivity";
  static inline int32_t EngineVersion = 42;
  // The live instance, set at creation; reads as none once it is destroyed.
  static inline engine::Ref<EngineModule> m_instModule;

  // The signing key of this build: the setting keys::kMd5Key. Nothing in the library reads it.
  static std::string MD5KEY();

  // Script functions of the bound table's SDK keys.
  script::Function loginRetCallback;  // "OnSdkLoginRet"
  script::Function payRetCallback;    // "OnSdkPayRet"
  script::Function switchCallback;    // "OnSdkSwitchAccount"
  script::Function logoutCallback;    // "OnSdkUserLogout"
  script::Function sdkEventCallback;  // "OnSdkExtraEvent"

  // ---- calls into the host activity and SDK bridge (static Java methods)
  static void SetLocalNotify(int32_t time, std::string_view msg, bool sound);
  static void ClearLocalNofity();
  static int32_t GetSDKType();
  static int32_t GetLanguageType();
  static void OpenLoginView(int32_t arg);
  static void OpenPayView(int32_t areaId, std::string_view account, std::string_view roleId,
                          std::string_view productId, std::string_view exInfo, std::string_view itemName,
                          std::string_view money);
  static void OpenExitView();
  static void SetUserInfo(std::string_view roleId, std::string_view roleName, std::string_view areaId,
                          std::string_view areaName, std::string_view lv, std::string_view coin,
                          std::string_view currency);
  static void SetExtraInfo(std::string_view arg1, std::string_view arg2, std::string_view arg3);
  // preload is ignored.
  static void ShowRewardedVideo(int32_t arg, bool preload = false);
  static void SetServerID(int32_t id);
  static void LogoutAccount();
  static void SwitchAccount();
  static void ServerDelivery(std::string_view arg1, std::string_view arg2);
  static void SetGameEvent(std::string_view s1, std::string_view s2);
  // The host's text; none when it returns null or the call fails.
  static std::optional<std::string> CallSdkFunc(std::string_view s1, std::string_view s2, std::string_view s3);

  // ---- device services
  // One vibration of `time` ms through the current activity's vibrator: a one-shot effect of amplitude
  // 255 on a device whose operating-system description (setting engine::keys::kOperatingSystem)
  // contains "API-26", the plain call elsewhere. The activity comes from the static field
  // "currentActivity" of the engine's Java player class (setting keys::kJavaPlayerClass).
  static void Vibrate(int32_t time);
  // The first address a lookup of hostname gives; throws std::system_error when there is none.
  static std::string DoGetHostAddresses(std::string_view hostname);
  // MD5 of input followed by key, 32 upper-case hexadecimal digits (the form the game server checks).
  static std::string GetMD5String(std::string_view input, std::string_view key);

  // ---- stubs of other platforms, kept callable
  static std::string Ipv4ToIpv6(std::string_view ip) { return {}; }
  static float GetVoiceLen(std::string_view path) { return 0.0f; }
  static void OpenFolder(std::string_view path, std::string_view file = {}) {}
  static void OpenUserCenter() {}
  static void OpenUrl(std::string_view url) {}
  static void InitCrashReport() {}
  static void SetCrashReportUserID(std::string_view roleid) {}

  // ---- script-side calls of the SDK functions (nothing when the function is absent or released)
  void OnLoginCall(std::string_view userid, std::string_view code, std::string_view sign,
                   std::string_view loginType, std::string_view cchId);
  void OnPayCall(std::string_view key, std::string_view sign, std::string_view extra);
  void OnSdkEvent(std::string_view s1, std::string_view s2, std::string_view s3);

  // The base binding, and the five SDK keys; all keys are checked before anything is stored.
  void SetCallback(const script::Ref& lua) override;

  // Creation: becomes m_instModule and starts receiving host messages; the table's "Awake" is not called.
  void Awake() override;
  // First frame: clears the host's pending local notifications; the table's "Start" is not called.
  void Start() override;
  // Nothing; the table's "Update" is not called.
  void Update() override {}
  void OnDestroy() override;

  using Pairs = MessagePairs;
  // The pairs of a host message; none when it is not well formed (HostMessage.h).
  static std::optional<Pairs> ParseMsg(std::string_view msg) { return ParseHostMessage(msg); }

 private:
  // Host entry points, by method name.
  void OnLoginRet(const std::string& args);
  void OnPayRet(const std::string& args);
  void OnPayCreateOrder(const std::string& args);
  void OnAccountSwitch(const std::string& args);
  void OnUserLogout(const std::string& args);
  void OnSdkExtraEvent(const std::string& args);

  jni::Bridge::Subscription messages_;
};

}  // namespace sdk
