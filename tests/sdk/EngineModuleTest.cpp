// The host bridge component against the recording fake of the Java side: the SDK result messages and
// the script functions they reach, binding, lifecycle, and failures of the host side.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bindings/Bindings.h"
#include "host/ScriptCallbacks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/jni/FakeBridge.h"
#include "sdk/EngineModule.h"
#include "tests/sdk/EngineModuleFixture.h"
#include "tests/sdk/NetworkFake.h"

namespace {

using engine::Settings;
using jni::FakeBridge;
using sdk::EngineModule;

// Sends SDK results to the host bridge component as the Java side would and checks which script
// functions they reach, with which arguments. A message waits until the next frame, is handled
// there on the main thread and calls a function of the table last given to SetCallback; a
// malformed one is logged and dropped. In the other direction, calls from scripts end in the
// fake's record, which TakeJava() empties, or in the log when the host fails. The component exists
// from set-up on, but it has no table until a test binds one.
constexpr const char* kActivity = "net/tolmerin/kovra/KovraActivity";

class EngineModuleTest : public sdk_test::EngineModuleFixture {
 protected:
  void SetUp() override {
    EngineModuleFixture::SetUp();
    jni::Bridge::SetCurrent(&java);
    module = AddModule();
  }

  // The recorded Java calls since the last take, as "Class.member sig [args]".
  std::vector<std::string> TakeJava() {
    std::vector<std::string> out;
    for (const auto& c : java.Calls()) {
      std::string line = c.cls + "." + c.member + " " + c.sig;
      for (const auto& a : c.args) line += " " + jni::Describe(a);
      out.push_back(line);
    }
    java.ClearCalls();
    return out;
  }

  FakeBridge java;
  EngineModule* module = nullptr;
  engine::LogCapture log;
};

// ---- the SDK result messages

TEST_F(EngineModuleTest, ResultMessagesReachTheirScriptFunctionsWithTheParsedKeys) {
  Bind();
  // The explicit length keeps the NUL, at which a plain C string would end.
  const std::string nul_emoji = std::string("a\0b", 3) + "\xF0\x9F\x98\x80";
  struct Case {
    const char* name;
    const char* method;
    std::string text;
    std::vector<std::string> calls;
  };
  // Login, pay and extra-event texts are split at & and then at the first = of a piece, so
  // "sign=s&extra=a=b==c&key=k" gives extra "a=b==c". The script gets the values in a fixed order,
  // whatever the order in the message. Unknown keys and empty values are accepted; a needed key
  // left out, a key given twice, an empty piece or a piece without = drops the whole message. An
  // order text is not parsed at all: it becomes the middle argument of a "payorder" event.
  const Case cases[] = {
      {"login", "OnLoginRet", "userid=u1&code=c1&sign=s1&logintype=2&cchid=9", {"login|true|true|u1|c1|s1|2|9"}},
      {"login keys in another order", "OnLoginRet", "cchid=9&sign=s1&logintype=2&code=c1&userid=u1",
       {"login|true|true|u1|c1|s1|2|9"}},
      {"login with a further key", "OnLoginRet", "userid=u&code=c&sign=s&logintype=l&cchid=h&extra=x",
       {"login|true|true|u|c|s|l|h"}},
      {"login with empty values and an empty key", "OnLoginRet", "userid=&code=&sign=&logintype=&cchid=&=v",
       {"login|true|true|||||"}},
      {"login without cchid", "OnLoginRet", "userid=u&code=c&sign=s&logintype=l", {}},
      {"trailing &", "OnLoginRet", "userid=u&code=c&sign=s&logintype=l&cchid=h&", {}},
      {"empty piece", "OnLoginRet", "userid=u&&code=c&sign=s&logintype=l&cchid=h", {}},
      {"piece without =", "OnLoginRet", "userid=u&code&sign=s&logintype=l&cchid=h", {}},
      {"key twice", "OnLoginRet", "userid=u&code=c&sign=s&logintype=l&cchid=h&userid=v", {}},
      {"empty message", "OnLoginRet", "", {}},
      {"pay", "OnPayRet", "key=k&sign=s&extra=e", {"pay|true|true|k|s|e"}},
      {"pay extra keeps every = after the first", "OnPayRet", "sign=s&extra=a=b==c&key=k",
       {"pay|true|true|k|s|a=b==c"}},
      {"pay without sign", "OnPayRet", "key=k&extra=e", {}},
      {"order is passed whole", "OnPayCreateOrder", "order=1&x&&=", {"event|true|true|payorder|order=1&x&&=|"}},
      {"empty order", "OnPayCreateOrder", "", {"event|true|true|payorder||"}},
      {"switch ignores its text", "OnAccountSwitch", "anything&at=all", {"switch|true|true"}},
      {"logout ignores its text", "OnUserLogout", "", {"logout|true|true"}},
      {"extra event", "OnSdkExtraEvent", "EVENT_NAME=sdkinitsuccess&ARG1=a&ARG2=",
       {"event|true|true|sdkinitsuccess|a|"}},
      {"extra event without ARG2", "OnSdkExtraEvent", "EVENT_NAME=x&ARG1=a", {}},
      {"NUL and emoji survive", "OnPayRet", "key=" + nul_emoji + "&sign=s&extra=" + nul_emoji,
       {"pay|true|true|" + nul_emoji + "|s|" + nul_emoji}},
      {"no such entry point", "OnLoginResult", "userid=u&code=c&sign=s&logintype=l&cchid=h", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    java.SendFromJava("SdkBridge", c.method, c.text);
    EXPECT_TRUE(Calls().empty());  // nothing before the frame
    Frame();
    EXPECT_EQ(Calls(), c.calls);
  }
  EXPECT_TRUE(engine_->isRunning());
}

TEST_F(EngineModuleTest, DroppedMessagesAreLoggedWithoutTheirText) {
  Bind();
  // The same marker stands in both texts, so one search at the end covers the two kinds of drop: a
  // needed key left out, and a trailing & that makes an empty piece.
  java.SendFromJava("SdkBridge", "OnLoginRet", "userid=u&code=c&sign=s3cr3t-token&logintype=l");
  java.SendFromJava("SdkBridge", "OnPayRet", "key=k&sign=s3cr3t-token&extra=e&");
  Frame();
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(log.Contains("OnLoginRet message without \"cchid\" dropped"));
  EXPECT_TRUE(log.Contains("malformed OnPayRet message dropped"));
  EXPECT_FALSE(log.Contains("s3cr3t"));
}

TEST_F(EngineModuleTest, MessagesFromAnyThreadArriveOnTheMainThreadInOrder) {
  Bind();
  std::thread sdk_thread([&] {
    java.SendFromJava("SdkBridge", "OnUserLogout", "");
    java.SendFromJava("SdkBridge", "OnLoginRet", "userid=u&code=c&sign=s&logintype=l&cchid=h");
    java.SendFromJava("SdkBridge", "OnAccountSwitch", "");
  });
  sdk_thread.join();
  EXPECT_TRUE(Calls().empty());
  Frame();
  // The third field is true although another thread sent the messages: the functions run in the
  // frame, on the main thread.
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"logout|true|true", "login|true|true|u|c|s|l|h", "switch|true|true"}));
}

TEST_F(EngineModuleTest, PrivacyCancelCallsTheEventFunctionAndThenQuits) {
  Bind();
  // Bound a second time so that the function added to the table after the first binding is picked
  // up.
  ASSERT_EQ(Run("t.OnApplicationQuit = function() calls[#calls + 1] = 'quit' end\n"
                "EngineModule.m_instModule:SetCallback(t)"),
            "");
  java.SendFromJava("SdkBridge", "OnSdkExtraEvent", "EVENT_NAME=wx_user_privacy_cancel&ARG1=&ARG2=");
  Frame();
  // The script hears of the event before the quit starts, so it can still react to it.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"event|true|true|wx_user_privacy_cancel||", "quit"}));
  EXPECT_FALSE(engine_->isRunning());
}

TEST_F(EngineModuleTest, PrivacyCancelQuitsEvenWhenTheScriptFails) {
  ASSERT_EQ(Run("t.OnSdkExtraEvent = function() error('handler broke') end"), "");
  Bind();
  java.SendFromJava("SdkBridge", "OnSdkExtraEvent", "EVENT_NAME=wx_user_privacy_cancel&ARG1=&ARG2=");
  Frame();
  EXPECT_TRUE(log.Contains("handler broke"));
  EXPECT_FALSE(engine_->isRunning());
}

TEST_F(EngineModuleTest, PrivacyCancelQuitsWithNoTableBoundButNotWhenMalformed) {
  // Without ARG2 the message is malformed and dropped before its event name has an effect.
  java.SendFromJava("SdkBridge", "OnSdkExtraEvent", "EVENT_NAME=wx_user_privacy_cancel&ARG1=");
  Frame();
  EXPECT_TRUE(engine_->isRunning());
  java.SendFromJava("SdkBridge", "OnSdkExtraEvent", "EVENT_NAME=wx_user_privacy_cancel&ARG1=&ARG2=");
  Frame();
  EXPECT_FALSE(engine_->isRunning());
}

TEST_F(EngineModuleTest, MessagesBeforeBindingOrWithoutAFunctionCallNothingAndAreNotKept) {
  // Delivered in a frame while no table is bound, so it is lost; the frame after Bind() shows that
  // it was not queued for later.
  java.SendFromJava("SdkBridge", "OnPayRet", "key=k&sign=s&extra=e");
  Frame();
  Bind();
  Frame();
  EXPECT_TRUE(Calls().empty());
  ASSERT_EQ(Run("t.OnSdkPayRet = nil; EngineModule.m_instModule:SetCallback(t)"), "");
  java.SendFromJava("SdkBridge", "OnPayRet", "key=k&sign=s&extra=e");
  // The logout message proves that the frame did deliver, so the silence for OnPayRet comes from
  // the removed function.
  java.SendFromJava("SdkBridge", "OnUserLogout", "");
  Frame();
  EXPECT_EQ(Calls(), std::vector<std::string>{"logout|true|true"});
}

// ---- binding

TEST_F(EngineModuleTest, SetCallbackBindsTheBaseKeysAndTheSdkKeys) {
  ASSERT_EQ(Run("t.OnApplicationPause = function(self, p) calls[#calls + 1] = 'pause ' .. tostring(p) end"), "");
  Bind();
  // SetCallback writes the component into the table as `go`, which is how the scripts below reach
  // it.
  EXPECT_EQ(Eval("t.go == EngineModule.m_instModule"), "true");
  engine_->Pause(true);
  EXPECT_EQ(Calls(), std::vector<std::string>{"pause true"});
  // Script-side calls go to the same functions.
  ASSERT_EQ(Run("t.go:OnLoginCall('u', 'c', 's', 'l', 'h'); t.go:OnPayCall('k', 's', 'e')\n"
                "t.go:OnSdkEvent('a', 'b', 'c')"),
            "");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"login|true|true|u|c|s|l|h", "pay|true|true|k|s|e",
                                                "event|true|true|a|b|c"}));

  // A second table replaces every function; its missing keys fire no more.
  ASSERT_EQ(Run("t2 = { OnSdkUserLogout = function() calls[#calls + 1] = 'second' end }; t.go:SetCallback(t2)"), "");
  // t2 has no login function, and the one from `t` must not linger.
  module->OnLoginCall("u", "c", "s", "l", "h");
  java.SendFromJava("SdkBridge", "OnUserLogout", "");
  Frame();
  EXPECT_EQ(Calls(), std::vector<std::string>{"second"});
}

TEST_F(EngineModuleTest, ABadSdkKeyLeavesTheWholeOldBinding) {
  Bind();
  // Update is valid and OnSdkPayRet is not, so a binding done key by key could have changed
  // something before it failed.
  ASSERT_EQ(Run("bad = { Update = function() end, OnSdkPayRet = 5 }"), "");
  EXPECT_THROW(module->SetCallback(state.Global("bad")), host::InvalidCastError);
  EXPECT_NE(RunError("EngineModule.m_instModule:SetCallback(bad)"), "");
  // Neither `go` nor the update function has been taken over: a refused table leaves no trace on
  // itself or on the component.
  EXPECT_EQ(Eval("rawget(bad, 'go')"), "nil");
  EXPECT_FALSE(module->updateCallback);
  module->OnPayCall("k", "s", "e");
  EXPECT_EQ(Calls(), std::vector<std::string>{"pay|true|true|k|s|e"});
}

TEST_F(EngineModuleTest, NilUnbindsEverything) {
  Bind();
  ASSERT_EQ(Run("EngineModule.m_instModule:SetCallback(nil)"), "");
  EXPECT_FALSE(module->luaObj);
  EXPECT_FALSE(module->loginRetCallback);
  EXPECT_FALSE(module->sdkEventCallback);
}

// ---- lifecycle

TEST_F(EngineModuleTest, CreationFirstFrameAndFramesReplaceTheBaseForwarders) {
  EXPECT_EQ(EngineModule::m_instModule.Get(), module);
  ASSERT_EQ(Run(R"(
    t.Awake = function() calls[#calls + 1] = 'Awake' end
    t.Start = function() calls[#calls + 1] = 'Start' end
    t.Update = function() calls[#calls + 1] = 'Update' end
    t.LateUpdate = function() calls[#calls + 1] = 'LateUpdate' end
  )"),
            "");
  Bind();
  Frame();
  Frame();
  // Awake had already run when the table was bound, and the component's own Start and Update take
  // the place of the forwarding ones, so LateUpdate is left, once per frame.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"LateUpdate", "LateUpdate"}));
  // Two frames, one Java call: it belongs to Start, which runs on the first frame.
  EXPECT_EQ(TakeJava(), std::vector<std::string>{std::string(kActivity) + ".clearLocalNotification ()V"});
  ASSERT_EQ(Run("t.go:Start(); t.go:Update()"), "");  // by name, the component's own
  EXPECT_TRUE(Calls().empty());
  // The one call comes from Start(), called here by hand; Update() adds none.
  EXPECT_EQ(TakeJava().size(), 1u);
}

TEST_F(EngineModuleTest, DestroyedItReceivesNothingAndReadsAsNone) {
  Bind();
  engine::Object::DestroyImmediate(go);
  // Nothing here assigns the static; destroying the object is enough for scripts to read nil.
  EXPECT_EQ(Eval("EngineModule.m_instModule"), "nil");
  java.SendFromJava("SdkBridge", "OnUserLogout", "");
  Frame();
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(log.Contains("no receiver named \"SdkBridge\""));
}

TEST_F(EngineModuleTest, StaticFields) {
  EXPECT_EQ(Eval("EngineModule.EngineVersion"), "42");
  ASSERT_EQ(Run("EngineModule.EngineVersion = 43"), "");
  EXPECT_EQ(EngineModule::EngineVersion, 43);
  // Static fields outlive the test, so the value is put back.
  EngineModule::EngineVersion = 42;
  EXPECT_EQ(Eval("EngineModule.m_instModule.gameObject.name"), "SdkBridge");
  ASSERT_EQ(Run("EngineModule.m_instModule = nil"), "");
  EXPECT_FALSE(EngineModule::m_instModule);
  // The dotted form of the class name; `kActivity` has it with slashes, as JNI class lookup needs.
  EXPECT_EQ(EngineModule::KOVRA_ACTIVE, "net.tolmerin.kovra.KovraActivity");
}

// ---- outgoing calls

// What each script call sends to Java, and what comes back, is shown against the real VM
// (tests/sdk/jvm); here, how the component behaves when the host side fails.

TEST_F(EngineModuleTest, AMissingHostMethodIsLoggedAndHarmless) {
  java.Fail(kActivity, "getSdkType");
  // The failed lookup turns into the default 0 and no script error.
  EXPECT_EQ(Eval("EngineModule.GetSDKType()"), "0");
  EXPECT_TRUE(log.Contains("method not found: net/tolmerin/kovra/KovraActivity.getSdkType()I"));
}

TEST_F(EngineModuleTest, ArgumentForms) {
  // Calls that match no form of a method name the method, while the last case names the argument:
  // the text '1' is refused, not converted.
  const struct {
    const char* code;
    const char* error;
  } cases[] = {
      {"EngineModule.OpenFolder()", "invalid arguments to method: EngineModule.OpenFolder"},
      {"EngineModule.OpenFolder('a', 'b', 'c')", "invalid arguments to method: EngineModule.OpenFolder"},
      {"EngineModule.ShowRewardedVideo()", "invalid arguments to method: EngineModule.ShowRewardedVideo"},
      {"EngineModule.ShowRewardedVideo(1, 2)", "invalid arguments to method: EngineModule.ShowRewardedVideo"},
      {"EngineModule.OpenLoginView('1')", "bad argument #1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_NE(RunError(c.code).find(c.error), std::string::npos) << RunError(c.code);
  }
  EXPECT_EQ(Run("EngineModule.OpenFolder('a'); EngineModule.OpenFolder('a', 'b')"), "");
  EXPECT_TRUE(TakeJava().empty());
}

TEST_F(EngineModuleTest, StubsOfOtherPlatforms) {
  EXPECT_EQ(Eval("EngineModule.Ipv4ToIpv6('10.0.0.1')"), "");
  EXPECT_EQ(Eval("EngineModule.GetVoiceLen('a.amr')"), "0");
  EXPECT_EQ(Run("EngineModule.OpenUserCenter(); EngineModule.OpenUrl('u'); EngineModule.InitCrashReport(); "
                "EngineModule.SetCrashReportUserID('r')"),
            "");
  // These calls return an empty text, 0 or nothing, and do not touch Java.
  EXPECT_TRUE(TakeJava().empty());
}

TEST_F(EngineModuleTest, VibrateWithoutAnActivityIsLoggedAndHarmless) {
  // The fake supplies no activity object here, so the call meets null; that is logged and the
  // script goes on.
  ASSERT_EQ(Run("EngineModule.Vibrate(100)"), "");
  EXPECT_TRUE(log.Contains("call on a null object"));
}

TEST_F(EngineModuleTest, HostAddressesMd5AndTheKeyNeverLogged) {
  sdk_test::FakeNetwork net;
  // The first address of a known name is returned. An unknown name and a name with an empty list
  // are different errors.
  net.names = {{"game.example", {"203.0.113.7", "2001:db8::7"}}, {"empty.example", {}}};
  EXPECT_EQ(Eval("EngineModule.DoGetHostAddresses('game.example')"), "203.0.113.7");
  EXPECT_NE(RunError("EngineModule.DoGetHostAddresses('nowhere.example')").find("cannot resolve host"),
            std::string::npos);
  EXPECT_NE(RunError("EngineModule.DoGetHostAddresses('empty.example')").find("no address"), std::string::npos);

  log.Clear();
  // The two texts are joined before hashing: this is the well-known digest of "abc", in upper-case
  // hex.
  EXPECT_EQ(Eval("EngineModule.GetMD5String('ab', 'c')"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(Eval("EngineModule.GetMD5String('', '')"), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_TRUE(log.Entries().empty());
  Settings::Set("sdk.md5_key", std::string("0123456789abcdef"));
  EXPECT_EQ(EngineModule::MD5KEY(), "0123456789abcdef");
  // The key is read from the settings at the time of the call, so removing it gives an empty text.
  Settings::Remove("sdk.md5_key");
  EXPECT_EQ(EngineModule::MD5KEY(), "");
}

}  // namespace
