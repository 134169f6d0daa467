// Scripts reach the host through EngineModule and a real OpenJDK VM (started with -Xcheck:jni) running
// the fake Android side, which records every call and answers as an SDK does, from its own thread.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/jni/JniBridge.h"
#include "tests/platform/jni/jvm/TestVm.h"
#include "tests/sdk/EngineModuleFixture.h"

namespace {

using jvm_test::Fields;

// Sends script calls through a JniBridge into a Java VM and compares what the Java side recorded
// with what comes back to the script. A call is recorded by the time it returns, while the SDK's
// answers arrive on another thread and wait for the next Frame, after which Calls shows them.
// Reading the record also empties it, so each comparison sees only the calls made since the last
// one. Teardown fails a test whose run left a VM warning or a logged error.
const std::string kEmoji = "\xF0\x9F\x98\x80";
// NUL, a character outside the basic plane, and two inside it; its UTF-16 code units below.
const std::string kTricky = std::string("a\0b", 3) + kEmoji + "\xC3\xA9\xE2\x9C\x93";
// The emoji is U+1F600: less 0x10000 that is 0xF600, whose upper ten bits give d800 + 3d = d83d
// and lower ten bits dc00 + 200 = de00. The NUL and the emoji matter because JNI's modified UTF-8
// encodes both differently from standard UTF-8.
constexpr const char* kTrickyUnits = "0061 0000 0062 d83d de00 00e9 2713";

class EngineModuleJvmTest : public sdk_test::EngineModuleFixture {
 protected:
  static void SetUpTestSuite() { ASSERT_NE(jvm_test::Vm(), nullptr) << "cannot start the Java VM"; }

  void SetUp() override {
    EngineModuleFixture::SetUp();
    ASSERT_NE(jvm_test::Vm(), nullptr);
    bridge_ = std::make_unique<jni::JniBridge>(jvm_test::Vm());
    ASSERT_TRUE(bridge_->ReceivesMessages());
    jni::Bridge::SetCurrent(bridge_.get());
    // The SDK answers to the object named in its callbackObject field.
    AddModule();
    Bind();
    Frame();  // the first frame clears the host's notifications
    // Takes the start-up call out of the record, which would otherwise turn up in the first
    // comparison of the test.
    ASSERT_EQ(Recorded(), std::vector<Fields>{{"KovraActivity.clearLocalNotification"}});
    // TearDown searches only the output printed after this point, so VM start-up and earlier tests
    // do not count against this one.
    mark_ = jvm_test::OutputMark();
  }

  void TearDown() override {
    std::string out = jvm_test::OutputSince(mark_);
    // -Xcheck:jni reports misuse of JNI as printed warnings and lets the program go on, so the
    // text has to be searched for them.
    EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
    EXPECT_TRUE(log_.Texts(engine::LogLevel::Error).empty())
        << ::testing::PrintToString(log_.Texts(engine::LogLevel::Error));
    EngineModuleFixture::TearDown();
    // SetCurrent was given a raw pointer to this bridge, so it is released only after the base
    // fixture has been torn down.
    bridge_.reset();
  }

  std::vector<Fields> Recorded() { return jvm_test::TakeRecorded(*bridge_); }
  void SetText(const char* name, const std::string& value) {
    // Pushed with its length, because a C string would end at the NUL. Scripts then use the text
    // by its global name and need no escapes.
    lua_pushlstring(state.L(), value.data(), value.size());
    lua_setglobal(state.L(), name);
  }

  std::unique_ptr<jni::JniBridge> bridge_;
  engine::LogCapture log_;
  size_t mark_ = 0;
};

TEST_F(EngineModuleJvmTest, EveryHostCallResolvesCarriesItsArgumentsAndItsAnswersReachTheScript) {
  SetText("tricky", kTricky);
  SetText("emoji", kEmoji);
  struct Case {
    const char* code;
    std::vector<Fields> recorded;
    std::string result;                // tostring of the script call's value
    std::vector<std::string> answers;  // the SDK functions called on the next frame
  };
  const std::string login = "login|true|true|u" + kEmoji + "|c=1|s|5|7";
  const Case cases[] = {
      {"EngineModule.SetLocalNotify(3600, tricky, true)",
       {{"KovraActivity.setLocalNotification", "3600", kTricky, "true"}}, "nil", {}},
      {"EngineModule.ClearLocalNofity()", {{"KovraActivity.clearLocalNotification"}}, "nil", {}},
      {"EngineModule.GetSDKType()", {{"KovraActivity.getSdkType"}}, "3", {}},
      {"EngineModule.GetLanguageType()", {{"KovraActivity.getSdkLanguage"}}, "2", {}},
      {"EngineModule.OpenLoginView(5)", {{"MyAndroidSdk.openLoginView", "5"}}, "nil", {login}},
      {"EngineModule.OpenPayView(-9, 'acc', 'role 1', 'prod' .. emoji, 'ex=1', '', '6.00')",
       {{"MyAndroidSdk.openPayView", "-9", "acc", "role 1", "prod" + kEmoji, "ex=1", "", "6.00"}},
       "nil",
       {"event|true|true|payorder|order=prod" + kEmoji + "|", "pay|true|true|k|s|ex=1"}},
      {"EngineModule.OpenExitView()", {{"MyAndroidSdk.openExitView"}}, "nil", {}},
      {"EngineModule.SetUserInfo('r1', tricky, 'a2', 'area', '', '100', 'CNY')",
       {{"MyAndroidSdk.setUserInfo", "r1", kTricky, "a2", "area", "", "100", "CNY"}}, "nil", {}},
      {"EngineModule.SetExtraInfo('x', 'y', 'z')", {{"MyAndroidSdk.setExtraInfo", "x", "y", "z"}}, "nil", {}},
      {"EngineModule.ShowRewardedVideo(3)", {{"MyAndroidSdk.showRewardedVideo", "3"}}, "nil", {}},
      {"EngineModule.ShowRewardedVideo(3, true)", {{"MyAndroidSdk.showRewardedVideo", "3"}}, "nil", {}},
      {"EngineModule.SetServerID(2147483647)", {{"MyAndroidSdk.setServerID", "2147483647"}}, "nil", {}},
      {"EngineModule.LogoutAccount()", {{"MyAndroidSdk.logoutAccount"}}, "nil", {"logout|true|true"}},
      {"EngineModule.SwitchAccount()", {{"MyAndroidSdk.switchAccount"}}, "nil", {"switch|true|true"}},
      {"EngineModule.ServerDelivery('order-1', emoji)", {{"MyAndroidSdk.serverDelivery", "order-1", kEmoji}},
       "nil", {}},
      {"EngineModule.SetGameEvent('sdkinitsuccess', 'lv')", {{"MyAndroidSdk.setGameEvent", "sdkinitsuccess", "lv"}},
       "nil", {"event|true|true|sdkinitsuccess|lv|"}},
      {"EngineModule.CallSdkFunc('a', 'b' .. emoji, '')", {{"MyAndroidSdk.callSdkFunc", "a", "b" + kEmoji, ""}},
       "a|b" + kEmoji + "|", {}},
      {"EngineModule.CallSdkFunc('null', '', '')", {{"MyAndroidSdk.callSdkFunc", "null", "", ""}}, "nil", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // In Lua, parentheses cut a call to exactly one value, so a function that returns nothing
    // yields nil here and not an empty list.
    EXPECT_EQ(Eval(std::string("(") + c.code + ")"), c.result);
    EXPECT_EQ(Recorded(), c.recorded);
    // The SDK answered from its own thread; the answers wait for the frame.
    EXPECT_TRUE(Calls().empty());
    Frame();
    EXPECT_EQ(Calls(), c.answers);
  }
  // None of the calls in the table stops the engine, OpenExitView included.
  EXPECT_TRUE(engine_->isRunning());
}

TEST_F(EngineModuleJvmTest, TextsArriveAsExactUtf16AndComeBackWhole) {
  SetText("tricky", kTricky);
  ASSERT_EQ(Run("EngineModule.SetLocalNotify(1, tricky, false)"), "");
  jni::Class recorder("zv/testing/Recorder", *bridge_);
  // Reads call 0, field 2: field 0 is the method name, field 1 the number and field 2 the text.
  // Comparing code units on the Java side shows what arrived, which a round trip could hide if
  // both conversions erred alike.
  EXPECT_EQ(recorder.CallStatic<std::string>("codeUnits", "(II)Ljava/lang/String;", 0, 2), kTrickyUnits);
  // Emptied only now, since codeUnits looks the text up in the record.
  Recorded();

  // A result message carrying NUL and emoji, sent by Java from its own thread.
  jni::Class("zv/testing/JavaSide", *bridge_)
      .CallStatic("sendFromThread", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", "SdkBridge",
                  "OnPayRet", "key=" + kTricky + "&sign=s&extra=" + kEmoji + "=");
  Frame();
  // The extra value itself ends in "=", so only the first "=" of a piece separates key from value.
  EXPECT_EQ(Calls(), std::vector<std::string>{"pay|true|true|" + kTricky + "|s|" + kEmoji + "="});
}

TEST_F(EngineModuleJvmTest, VibrateThroughTheCurrentActivitysVibrator) {
  const struct {
    const char* os;
    std::vector<Fields> recorded;
  } cases[] = {
      {"Android OS 8.0.0 / API-26 (OPR6/1)",
       {{"Activity.getSystemService", "vibrator"},
        {"VibrationEffect.createOneShot", "100", "255"},
        {"Vibrator.vibrate", "OneShot(100,255)"}}},
      {"Android OS 13 / API-33 (TP1A/1)", {{"Activity.getSystemService", "vibrator"}, {"Vibrator.vibrate", "100"}}},
      {"", {{"Activity.getSystemService", "vibrator"}, {"Vibrator.vibrate", "100"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.os);
    // This setting is all that differs between the cases, so a different record can come only from
    // the operating system string.
    engine::Settings::Set("engine.operating_system", std::string(c.os));
    ASSERT_EQ(Run("EngineModule.Vibrate(100)"), "");
    EXPECT_EQ(Recorded(), c.recorded);
  }
}

TEST_F(EngineModuleJvmTest, PrivacyCancelFromTheSdkQuitsAfterTheEventFunction) {
  ASSERT_EQ(Run("EngineModule.SetGameEvent('wx_user_privacy_cancel', '')"), "");
  Frame();
  EXPECT_EQ(Calls(), std::vector<std::string>{"event|true|true|wx_user_privacy_cancel||"});
  EXPECT_FALSE(engine_->isRunning());
  // The record belongs to the VM that the tests share. Left in place, these entries would break
  // the next SetUp, which expects exactly one call.
  Recorded();
}

}  // namespace
