// The bridge against a real OpenJDK VM started with -Xcheck:jni, calling the fake Android side (the
// host's activity and SDK bridge classes at their package paths) that records every call it gets.
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/jni/JniBridge.h"
#include "platform/jni/Method.h"
#include "tests/platform/jni/jvm/TestVm.h"

namespace {

using jni::Bridge;
using jni::JniBridge;
using jni::Object;
using jni::StaticMethod;
using jni::Value;

// ---- The host's Java members, declared as engine code declares them ----

constexpr std::string_view kActivity = "net/tolmerin/kovra/KovraActivity";
constexpr std::string_view kSdk = "net/tolmerin/extensions/MyAndroidSdk";
constexpr std::string_view kPlayer = "zv/engine/EnginePlayer";
using Text = std::string_view;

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

// The vibration path: the activity from the player class, its vibrator, a one-shot effect.
constexpr jni::StaticField<Object> kCurrentActivity{kPlayer, "currentActivity", "Landroid/app/Activity;"};
constexpr jni::Method<Object(Text)> kGetSystemService{"getSystemService",
                                                      "(Ljava/lang/String;)Ljava/lang/Object;"};
constexpr StaticMethod<Object(int64_t, int32_t)> kCreateOneShot{"android/os/VibrationEffect", "createOneShot",
                                                                "(JI)Landroid/os/VibrationEffect;"};
constexpr jni::Method<void(Object)> kVibrateEffect{"vibrate", "(Landroid/os/VibrationEffect;)V"};
constexpr jni::Method<void(int64_t)> kVibrate{"vibrate", "(J)V"};

// NUL, a character outside the basic plane, and two from inside it; its UTF-16 code units below.
const std::string kTricky = std::string("a\0b", 3) + "\xF0\x9F\x98\x80\xC3\xA9\xE2\x9C\x93";
constexpr const char* kTrickyUnits = "0061 0000 0062 d83d de00 00e9 2713";
const std::string kEmoji = "\xF0\x9F\x98\x80";

using jvm_test::Fields;
using jvm_test::OutputMark;
using jvm_test::OutputSince;
using jvm_test::Vm;

class JvmBridgeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NE(Vm(), nullptr) << "cannot start the Java VM"; }

  void SetUp() override {
    ASSERT_NE(Vm(), nullptr);
    bridge_.emplace(Vm());
    ASSERT_TRUE(bridge_->ReceivesMessages());
    recorder().CallStatic("clear", "()V");
    mark_ = OutputMark();
  }

  void TearDown() override {
    EXPECT_EQ(OutputSince(mark_).find("WARNING"), std::string::npos) << OutputSince(mark_);
    bridge_.reset();
  }

  std::vector<Fields> TakeRecorded() { return jvm_test::TakeRecorded(*bridge_); }

  JNIEnv* Env() { return JniBridge::EnvForThisThread(Vm()); }

  jni::Class recorder() { return jni::Class("zv/testing/Recorder", *bridge_); }
  jni::Class java_side() { return jni::Class("zv/testing/JavaSide", *bridge_); }

  std::optional<JniBridge> bridge_;
  engine::LogCapture log_;
  size_t mark_ = 0;
};

Fields F(std::initializer_list<std::optional<std::string>> fields) { return Fields(fields); }

struct Delivered {
  std::string method;
  std::string text;
  bool operator==(const Delivered&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Delivered& d) {
  return os << d.method << "(" << d.text << ")";
}

// ---- Every outgoing call of the host bridge, with the messages the fake SDK answers with ----

struct HostCall {
  const char* name;
  Value (*call)(Bridge&);
  std::vector<Fields> recorded;
  Value result;
  std::vector<Delivered> messages;
};

const std::string kLoginText = "userid=u" + kEmoji + "&code=c=1&sign=s&logintype=5&cchid=7";

std::vector<HostCall> HostCalls() {
  return {
      {"setLocalNotification",
       [](Bridge& b) {
         kSetLocalNotification(b, 3600, kTricky, true);
         return Value{};
       },
       {F({"KovraActivity.setLocalNotification", "3600", kTricky, "true"})},
       {},
       {}},
      {"clearLocalNotification",
       [](Bridge& b) {
         kClearLocalNotification(b);
         return Value{};
       },
       {F({"KovraActivity.clearLocalNotification"})},
       {},
       {}},
      {"getSdkType",
       [](Bridge& b) { return Value{kGetSdkType(b)}; },
       {F({"KovraActivity.getSdkType"})},
       int32_t{3},
       {}},
      {"getSdkLanguage",
       [](Bridge& b) { return Value{kGetSdkLanguage(b)}; },
       {F({"KovraActivity.getSdkLanguage"})},
       int32_t{2},
       {}},
      {"openLoginView",
       [](Bridge& b) {
         kOpenLoginView(b, 5);
         return Value{};
       },
       {F({"MyAndroidSdk.openLoginView", "5"})},
       {},
       {{"OnLoginRet", kLoginText}}},
      {"openPayView",
       [](Bridge& b) {
         kOpenPayView(b, -9, "acc", "role 1", "prod" + kEmoji, "ex=1&x", "", "6.00");
         return Value{};
       },
       {F({"MyAndroidSdk.openPayView", "-9", "acc", "role 1", "prod" + kEmoji, "ex=1&x", "", "6.00"})},
       {},
       {{"OnPayCreateOrder", "order=prod" + kEmoji}, {"OnPayRet", "key=k&sign=s&extra=ex=1&x"}}},
      {"openExitView",
       [](Bridge& b) {
         kOpenExitView(b);
         return Value{};
       },
       {F({"MyAndroidSdk.openExitView"})},
       {},
       {}},
      {"setUserInfo",
       [](Bridge& b) {
         kSetUserInfo(b, "r1", kTricky, "a2", "area", "", "100", "CNY");
         return Value{};
       },
       {F({"MyAndroidSdk.setUserInfo", "r1", kTricky, "a2", "area", "", "100", "CNY"})},
       {},
       {}},
      {"setExtraInfo",
       [](Bridge& b) {
         kSetExtraInfo(b, "x", "y", "z");
         return Value{};
       },
       {F({"MyAndroidSdk.setExtraInfo", "x", "y", "z"})},
       {},
       {}},
      {"showRewardedVideo",
       [](Bridge& b) {
         kShowRewardedVideo(b, 3);
         return Value{};
       },
       {F({"MyAndroidSdk.showRewardedVideo", "3"})},
       {},
       {}},
      {"setServerID",
       [](Bridge& b) {
         kSetServerID(b, 2147483647);
         return Value{};
       },
       {F({"MyAndroidSdk.setServerID", "2147483647"})},
       {},
       {}},
      {"logoutAccount",
       [](Bridge& b) {
         kLogoutAccount(b);
         return Value{};
       },
       {F({"MyAndroidSdk.logoutAccount"})},
       {},
       {{"OnUserLogout", ""}}},
      {"switchAccount",
       [](Bridge& b) {
         kSwitchAccount(b);
         return Value{};
       },
       {F({"MyAndroidSdk.switchAccount"})},
       {},
       {{"OnAccountSwitch", ""}}},
      {"serverDelivery",
       [](Bridge& b) {
         kServerDelivery(b, "order-1", kEmoji);
         return Value{};
       },
       {F({"MyAndroidSdk.serverDelivery", "order-1", kEmoji})},
       {},
       {}},
      {"setGameEvent",
       [](Bridge& b) {
         kSetGameEvent(b, "sdkinitsuccess", "lv");
         return Value{};
       },
       {F({"MyAndroidSdk.setGameEvent", "sdkinitsuccess", "lv"})},
       {},
       {{"OnSdkExtraEvent", "EVENT_NAME=sdkinitsuccess&ARG1=lv&ARG2="}}},
      {"callSdkFunc",
       [](Bridge& b) { return Value{kCallSdkFunc(b, "a", "b" + kEmoji, "").value_or("<none>")}; },
       {F({"MyAndroidSdk.callSdkFunc", "a", "b" + kEmoji, ""})},
       std::string("a|b" + kEmoji + "|"),
       {}},
      {"callSdkFunc returning null",
       [](Bridge& b) { return Value{kCallSdkFunc(b, "null", "", "").value_or("<none>")}; },
       {F({"MyAndroidSdk.callSdkFunc", "null", "", ""})},
       std::string("<none>"),
       {}},
  };
}

TEST_F(JvmBridgeTest, HostCallsResolveAndCarryTheirArgumentsResultsAndAnswers) {
  std::vector<Delivered> delivered;
  std::vector<std::thread::id> threads;
  Bridge::Handlers handlers;
  for (const char* m :
       {"OnLoginRet", "OnPayRet", "OnPayCreateOrder", "OnAccountSwitch", "OnUserLogout", "OnSdkExtraEvent"}) {
    handlers[m] = [&, m](const std::string& text) {
      delivered.push_back({m, text});
      threads.push_back(std::this_thread::get_id());
    };
  }
  auto receiver = bridge_->AddReceiver("SdkBridge", std::move(handlers));

  for (const HostCall& c : HostCalls()) {
    SCOPED_TRACE(c.name);
    delivered.clear();
    threads.clear();
    Value result = c.call(*bridge_);
    EXPECT_EQ(result, c.result);
    // The SDK answered from its own thread; nothing reaches the receiver before the frame's pump.
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(bridge_->PendingMessages(), c.messages.size());
    EXPECT_EQ(bridge_->Pump(), c.messages.size());
    EXPECT_EQ(delivered, c.messages);
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(TakeRecorded(), c.recorded);
  }
  EXPECT_TRUE(log_.Texts(engine::LogLevel::Error).empty());
}

TEST_F(JvmBridgeTest, TextsReachJavaAsExactUtf16) {
  kSetLocalNotification(*bridge_, 1, kTricky, false);
  EXPECT_EQ(recorder().CallStatic<std::string>("codeUnits", "(II)Ljava/lang/String;", 0, 2), kTrickyUnits);
  EXPECT_EQ(
      java_side().CallStatic<std::string>("codeUnits", "(Ljava/lang/String;)Ljava/lang/String;", kTricky),
      kTrickyUnits);
}

TEST_F(JvmBridgeTest, TextsRoundTripThroughJava) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"empty", "", ""},
      {"plain", "hello", "hello"},
      {"inner NUL", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"only NULs", std::string(3, '\0'), std::string(3, '\0')},
      {"outside the basic plane", kEmoji + "\xF0\x90\x8D\x88", kEmoji + "\xF0\x90\x8D\x88"},
      {"largest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      {"modified-UTF-8 NUL is not NUL", "\xC0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"truncated sequence", "x\xF0\x9F\x98", "x\xEF\xBF\xBD"},
      {"long text", std::string(70000, 'q') + kEmoji, std::string(70000, 'q') + kEmoji},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(java_side().CallStatic<std::string>("echo", "(Ljava/lang/String;)Ljava/lang/String;", c.in),
              c.out);
  }
}

TEST_F(JvmBridgeTest, JavaStringsWithUnpairedSurrogatesReadAsReplacementCharacters) {
  struct Case {
    const char* units;
    std::string utf8;
  };
  const Case cases[] = {
      {"d83d de00", kEmoji},
      {"0041 d800", "A\xEF\xBF\xBD"},
      {"de00 0041",
       "\xEF\xBF\xBD"
       "A"},
      {"0000", std::string(1, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    EXPECT_EQ(java_side().CallStatic<std::string>("fromCodeUnits", "(Ljava/lang/String;)Ljava/lang/String;",
                                                  c.units),
              c.utf8);
  }
}

TEST_F(JvmBridgeTest, PrimitiveKindsAndStaticFields) {
  EXPECT_EQ(java_side().CallStatic<int64_t>("addLong", "(JI)J", int64_t{1} << 40, -1),
            (int64_t{1} << 40) - 1);
  EXPECT_EQ(java_side().CallStatic<bool>("negate", "(Z)Z", true), false);
  EXPECT_EQ(java_side().GetStatic<std::string>("text", "Ljava/lang/String;"), "field \xE2\x9C\x93 " + kEmoji);
  EXPECT_EQ(java_side().GetStatic<std::optional<std::string>>("nothing", "Ljava/lang/String;"), std::nullopt);
  EXPECT_EQ(java_side().GetStatic<int32_t>("number", "I"), 42);
  EXPECT_EQ(java_side().GetStatic<int64_t>("big", "J"), int64_t{1} << 40);
  EXPECT_EQ(java_side().GetStatic<bool>("flag", "Z"), true);
  EXPECT_EQ(java_side().CallStatic<std::optional<std::string>>("nullString", "()Ljava/lang/String;"),
            std::nullopt);
  // A null text argument arrives as Java null.
  kSetExtraInfo(*bridge_, "x", "y", "z");
  bridge_->CallStatic(kSdk, "setExtraInfo", kSetExtraInfo.sig(), nullptr, "", nullptr);
  auto rec = TakeRecorded();
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec[1], F({"MyAndroidSdk.setExtraInfo", std::nullopt, "", std::nullopt}));
}

TEST_F(JvmBridgeTest, InstanceCallsOnObjectsFromStaticFieldsAndResults) {
  Object activity = kCurrentActivity.Get(*bridge_);
  ASSERT_TRUE(activity);
  EXPECT_EQ(activity.ClassName(), "android/app/Activity");
  Object vibrator = kGetSystemService(*bridge_, activity, "vibrator");
  ASSERT_TRUE(vibrator);
  Object effect = kCreateOneShot(*bridge_, 100, 255);
  ASSERT_TRUE(effect);
  kVibrateEffect(*bridge_, vibrator, effect);
  kVibrate(*bridge_, vibrator, 100);
  EXPECT_FALSE(kGetSystemService(*bridge_, activity, "camera"));  // Java null
  EXPECT_EQ(TakeRecorded(),
            (std::vector<Fields>{F({"Activity.getSystemService", "vibrator"}),
                                 F({"VibrationEffect.createOneShot", "100", "255"}),
                                 F({"Vibrator.vibrate", "OneShot(100,255)"}), F({"Vibrator.vibrate", "100"}),
                                 F({"Activity.getSystemService", "camera"})}));
}

TEST_F(JvmBridgeTest, FailuresAreLoggedClearedAndHarmless) {
  struct Case {
    const char* name;
    Value (*call)(Bridge&);
    const char* logged;
  };
  const Case cases[] = {
      {"missing class",
       [](Bridge& b) {
         return Value{b.CallStatic<int32_t>("net/tolmerin/kovra/Missing", "getSdkType", "()I")};
       },
       "class not found: net/tolmerin/kovra/Missing"},
      {"dotted class path",
       [](Bridge& b) {
         return Value{b.CallStatic<int32_t>("net.tolmerin.kovra.KovraActivity", "getSdkType", "()I")};
       },
       "class not found: net.tolmerin.kovra.KovraActivity"},
      {"missing method",
       [](Bridge& b) { return Value{b.CallStatic<int32_t>(kActivity, "getSdkKind", "()I")}; },
       "method not found: net/tolmerin/kovra/KovraActivity.getSdkKind()I"},
      {"wrong signature",
       [](Bridge& b) {
         b.CallStatic(kSdk, "openLoginView", "(J)V", int64_t{1});
         return Value{};
       },
       "method not found: net/tolmerin/extensions/MyAndroidSdk.openLoginView(J)V"},
      {"instance method called as static",
       [](Bridge& b) {
         b.CallStatic("android/os/Vibrator", "vibrate", "(J)V", int64_t{1});
         return Value{};
       },
       "method not found: android/os/Vibrator.vibrate(J)V"},
      {"missing field", [](Bridge& b) { return Value{b.GetStatic<int32_t>(kActivity, "sdkKind", "I")}; },
       "field not found: net/tolmerin/kovra/KovraActivity.sdkKind:I"},
      {"Java exception",
       [](Bridge& b) {
         b.CallStatic("zv/testing/JavaSide", "boom", "()V");
         return Value{};
       },
       "zv/testing/JavaSide.boom()V threw: java.lang.IllegalStateException: boom \xF0\x9F\x98\x80"},
      {"argument of the wrong kind",
       [](Bridge& b) {
         b.CallStatic(kSdk, "openLoginView", "(I)V", "1");
         return Value{};
       },
       "argument 1 of net/tolmerin/extensions/MyAndroidSdk.openLoginView(I)V must be int"},
      {"result of the wrong kind",
       [](Bridge& b) { return Value{b.CallStatic<std::string>(kActivity, "getSdkType", "()I")}; },
       "returns int, not String"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    Value v = c.call(*bridge_);
    EXPECT_TRUE(v == Value{int32_t{0}} || v == Value{} || v == Value{std::string()}) << jni::Describe(v);
    EXPECT_TRUE(log_.Contains(c.logged)) << ::testing::PrintToString(log_.Texts(engine::LogLevel::Error));
    // Nothing is left pending: the next call works.
    EXPECT_EQ(kGetSdkType(*bridge_), 3);
    EXPECT_FALSE(Env()->ExceptionCheck());
  }
  // The checked-but-wrong calls never reached Java; the lookups that failed called nothing either.
  auto rec = TakeRecorded();
  size_t opened = 0;
  for (auto& f : rec) opened += f[0] == "MyAndroidSdk.openLoginView";
  EXPECT_EQ(opened, 0u);
}

TEST_F(JvmBridgeTest, AnExceptionLeftPendingByOtherCodeIsClearedFirst) {
  JNIEnv* env = Env();
  jclass cls = env->FindClass("java/lang/IllegalArgumentException");
  ASSERT_NE(cls, nullptr);
  env->ThrowNew(cls, "left over");
  env->DeleteLocalRef(cls);
  EXPECT_EQ(kGetSdkType(*bridge_), 3);
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_TRUE(log_.Contains("exception pending before"));
  EXPECT_TRUE(log_.Contains("java.lang.IllegalArgumentException: left over"));
}

TEST_F(JvmBridgeTest, MessagesFromJavaWaitForThePumpOnTheMainThread) {
  std::vector<Delivered> got;
  std::vector<std::thread::id> threads;
  auto handler = [&](const char* m) {
    return [&, m](const std::string& text) {
      got.push_back({m, text});
      threads.push_back(std::this_thread::get_id());
    };
  };
  auto receiver = bridge_->AddReceiver("Obj", {{"A", handler("A")}, {"B", handler("B")}});
  const char* sig = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

  java_side().CallStatic("sendFromThread", sig, "Obj", "A", kTricky);
  java_side().CallStatic("send", sig, "Obj", "B", "from the main thread");  // re-entrant, same thread
  java_side().CallStatic("sendFromThread", sig, "Obj", "A", nullptr);       // null text: empty
  java_side().CallStatic("sendFromThread", sig, nullptr, "A", "x");         // no target: dropped
  java_side().CallStatic("sendFromThread", sig, "Nobody", "A", "x");        // no receiver: dropped
  java_side().CallStatic("sendFromThread", sig, "Obj", "C", "x");           // no handler: dropped
  EXPECT_TRUE(got.empty());

  EXPECT_EQ(bridge_->Pump(), 3u);
  EXPECT_EQ(got, (std::vector<Delivered>{{"A", kTricky}, {"B", "from the main thread"}, {"A", ""}}));
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_TRUE(log_.Contains("message without a target or method name dropped"));
  EXPECT_TRUE(log_.Contains("no receiver named \"Nobody\""));
  EXPECT_TRUE(log_.Contains("has no handler C"));
}

TEST_F(JvmBridgeTest, NativeThreadsAreAttachedForTheCallAndDetachedWhenTheyEnd) {
  constexpr int kThreads = 4, kCalls = 50;
  std::vector<std::thread> threads;
  std::vector<int> sums(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kCalls; ++i) sums[t] += kGetSdkType(*bridge_);
      // An object handle released on a native thread deletes its global reference there.
      Object activity = kCurrentActivity.Get(*bridge_);
      EXPECT_TRUE(activity);
    });
  }
  for (auto& t : threads) t.join();
  for (int s : sums) EXPECT_EQ(s, 3 * kCalls);
  EXPECT_EQ(recorder().CallStatic<int32_t>("count", "()I"), kThreads * kCalls);
  EXPECT_EQ(recorder().CallStatic<std::string>("thread", "(I)Ljava/lang/String;", 0), "zv-native daemon");
  EXPECT_EQ(java_side().CallStatic<int32_t>("liveThreads", "(Ljava/lang/String;)I", "zv-native"), 0);
}

TEST_F(JvmBridgeTest, ManyCallsLeaveNoLocalReferencesBehind) {
  // -Xcheck:jni warns once a thread holds more local references than its frame's capacity.
  for (int i = 0; i < 500; ++i) {
    kOpenPayView(*bridge_, i, "a", "b", "c", "d", "e", "f");
    kCallSdkFunc(*bridge_, "a", "b", "c");
    (void)kCurrentActivity.Get(*bridge_);
  }
  bridge_->Pump();
  EXPECT_EQ(recorder().CallStatic<int32_t>("count", "()I"), 1000);
}

// The watch over -Xcheck:jni's output is only worth something if it sees a real fault.
TEST_F(JvmBridgeTest, TheCheckerReportsAnUncheckedException) {
  JNIEnv* env = Env();
  jclass cls = env->FindClass("zv/testing/JavaSide");
  jmethodID boom = env->GetStaticMethodID(cls, "boom", "()V");
  env->CallStaticVoidMethod(cls, boom);
  (void)env->GetVersion();  // a JNI call without looking at the exception first
  env->ExceptionClear();
  env->DeleteLocalRef(cls);
  std::string out = OutputSince(mark_);
  EXPECT_NE(out.find("WARNING"), std::string::npos) << out;
  mark_ = OutputMark();
}

}  // namespace
