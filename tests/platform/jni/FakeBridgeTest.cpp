// The checks and message queue that every backend shares, seen through the recording fake.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/jni/FakeBridge.h"
#include "platform/jni/Method.h"
#include "tests/support/TempDir.h"

namespace {

using jni::Bridge;
using jni::FakeBridge;
using jni::Invocation;
using jni::Object;
using jni::Value;
using Record = FakeBridge::CallRecord;

constexpr std::string_view kSdk = "net/tolmerin/extensions/MyAndroidSdk";
// The template argument gives the C++ side of the call and the string gives the Java side, and the
// two must agree: three strings in, one string out. The result is optional so that a Java null
// stays distinct from an empty string.
constexpr jni::StaticMethod<std::optional<std::string>(std::string_view, std::string_view, std::string_view)>
    kCallSdkFunc{kSdk, "callSdkFunc",
                 "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"};
constexpr jni::StaticMethod<void(int32_t, std::string_view, bool)> kSetLocalNotification{
    "net/tolmerin/kovra/KovraActivity", "setLocalNotification", "(ILjava/lang/String;Z)V"};

// The test framework builds a new fixture for each test, so scripts, recorded calls and captured
// log texts do not carry over.
class FakeBridgeTest : public ::testing::Test {
 protected:
  FakeBridge fake_;
  engine::LogCapture log_;
};

TEST_F(FakeBridgeTest, RecordsCheckedCallsWithTheirArguments) {
  // The explicit length keeps the NUL inside the text; without it the string would end after the
  // m. The record below must hold all four characters.
  const std::string text = std::string("m\0sg", 4);
  kSetLocalNotification(fake_, 60, text, true);
  fake_.CallStatic(kSdk, "setExtraInfo", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", "a",
                   nullptr, std::string("c"));
  // This value does not fit in 32 bits, so it arrives whole only if a long stays 64 bits wide.
  fake_.CallStatic("x/Y", "big", "(J)V", int64_t{1} << 40);
  // Arguments are compared with their kinds: the null is recorded as monostate, and an int differs
  // from a long of the same value. The empty third field is the target object, which a static call
  // does not have.
  EXPECT_EQ(fake_.Calls(), (std::vector<Record>{
                               {Invocation::Form::Static,
                                "net/tolmerin/kovra/KovraActivity",
                                {},
                                "setLocalNotification",
                                "(ILjava/lang/String;Z)V",
                                {int32_t{60}, text, true}},
                               {Invocation::Form::Static,
                                std::string(kSdk),
                                {},
                                "setExtraInfo",
                                "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                                {std::string("a"), std::monostate{}, std::string("c")}},
                               {Invocation::Form::Static, "x/Y", {}, "big", "(J)V", {int64_t{1} << 40}},
                           }));
  fake_.ClearCalls();
  EXPECT_TRUE(fake_.Calls().empty());
}

TEST_F(FakeBridgeTest, AnswersFromTheScriptNewestFirstAndZeroOtherwise) {
  // With nothing scripted a number comes back as zero and an optional string as nullopt, and
  // neither is an error.
  EXPECT_EQ(fake_.CallStatic<int32_t>("a/B", "n", "()I"), 0);
  EXPECT_EQ(kCallSdkFunc(fake_, "x", "y", "z"), std::nullopt);
  // Scripted without a signature, so it answers n under other signatures too. That is how this int
  // later meets the call that expects a long.
  fake_.Script("a/B", "n", int32_t{7});
  fake_.Script(std::string(kSdk), "callSdkFunc", std::string("first"));
  fake_.Script(std::string(kSdk), "callSdkFunc", std::string("second"));
  // The last argument ties this answer to one signature, so the (J) overload of s called below
  // falls back to an empty string.
  fake_.Script("a/B", "s", std::string("only (I)"), "(I)Ljava/lang/String;");
  EXPECT_EQ(fake_.CallStatic<int32_t>("a/B", "n", "()I"), 7);
  EXPECT_EQ(kCallSdkFunc(fake_, "x", "y", "z"), "second");
  EXPECT_EQ(fake_.CallStatic<std::string>("a/B", "s", "(I)Ljava/lang/String;", 1), "only (I)");
  EXPECT_EQ(fake_.CallStatic<std::string>("a/B", "s", "(J)Ljava/lang/String;", int64_t{1}), "");
  // A scripted value that Java could not return for that signature is a test error, logged.
  EXPECT_EQ(fake_.CallStatic<int64_t>("a/B", "n", "()J"), 0);
  EXPECT_TRUE(log_.Contains("scripted result 7 does not fit a/B.n()J"));
}

TEST_F(FakeBridgeTest, ObjectsFromScriptedResultsTakeInstanceCalls) {
  Object activity = fake_.NewObject("android/app/Activity");
  Object vibrator = fake_.NewObject("android/os/Vibrator");
  // A field is scripted the same way as a method, by class and name.
  fake_.Script(std::string(jni::kPlayerClass), "currentActivity", activity);
  fake_.Script("android/app/Activity", "getSystemService", vibrator);

  Object got = fake_.GetStatic<Object>(jni::kPlayerClass, "currentActivity", "Landroid/app/Activity;");
  // The later calls use this object as their target, so there is no point in going on if it is the
  // wrong one.
  ASSERT_EQ(got, activity);
  Object v =
      fake_.Call<Object>(got, "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;", "vibrator");
  ASSERT_EQ(v, vibrator);
  // The signature of getSystemService promises only a java/lang/Object, yet the record below shows
  // android/os/Vibrator: the class of an instance call is taken from the object itself.
  fake_.Call(v, "vibrate", "(J)V", int64_t{100});

  auto calls = fake_.Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].form, Invocation::Form::StaticField);
  EXPECT_EQ(calls[1], (Record{Invocation::Form::Instance,
                              "android/app/Activity",
                              activity,
                              "getSystemService",
                              "(Ljava/lang/String;)Ljava/lang/Object;",
                              {std::string("vibrator")}}));
  EXPECT_EQ(
      calls[2],
      (Record{
          Invocation::Form::Instance, "android/os/Vibrator", vibrator, "vibrate", "(J)V", {int64_t{100}}}));
}

TEST_F(FakeBridgeTest, MismatchedCallsAreLoggedAndNeverReachJava) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; the bridge to call
    // is handed in.
    void (*call)(Bridge&);
    const char* logged;
  };
  // The kinds must match exactly: the literal 1 is an int and is not widened for a J parameter.
  // Arguments are counted from 1, so for (ZI)V the bool passes and the text is reported as
  // argument 2.
  const Case cases[] = {
      {"malformed", [](Bridge& b) { b.CallStatic("a/B", "m", "(I"); }, "malformed signature: a/B.m(I"},
      {"too few", [](Bridge& b) { b.CallStatic("a/B", "m", "(II)V", 1); }, "takes 2 arguments, got 1"},
      {"too many", [](Bridge& b) { b.CallStatic("a/B", "m", "()V", 1); }, "takes 0 arguments, got 1"},
      {"int for long", [](Bridge& b) { b.CallStatic("a/B", "m", "(J)V", 1); },
       "argument 1 of a/B.m(J)V must be long, got 1"},
      {"text for int", [](Bridge& b) { b.CallStatic("a/B", "m", "(ZI)V", true, "1"); },
       "argument 2 of a/B.m(ZI)V must be int, got \"1\""},
      {"null for int", [](Bridge& b) { b.CallStatic("a/B", "m", "(I)V", nullptr); }, "must be int, got null"},
      {"object for text",
       [](Bridge& b) {
         // NewObject belongs to the fake and not to Bridge. The cast is valid because the loop
         // below passes fake_ to these functions.
         b.CallStatic("a/B", "m", "(Ljava/lang/String;)V", static_cast<FakeBridge&>(b).NewObject("x/Y"));
       },
       "must be String, got object of x/Y"},
      {"unsupported kind", [](Bridge& b) { b.CallStatic("a/B", "m", "(F)V", 1); },
       "a type the bridge does not pass"},
      {"wrong result kind", [](Bridge& b) { (void)b.CallStatic<int32_t>("a/B", "m", "()J"); },
       "returns long, not int"},
      {"null target", [](Bridge& b) { b.Call(Object(), "m", "()V"); }, "call on a null object: m()V"},
      {"void field", [](Bridge& b) { (void)b.GetStatic<int32_t>("a/B", "f", "V"); },
       "unusable field signature"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that a message from an earlier one cannot satisfy this check.
    log_.Clear();
    c.call(fake_);
    EXPECT_TRUE(log_.Contains(c.logged)) << ::testing::PrintToString(log_.Texts(engine::LogLevel::Error));
  }
  // The checks come before recording, so none of the refused calls left a trace.
  EXPECT_TRUE(fake_.Calls().empty());
}

TEST_F(FakeBridgeTest, ScriptedLookupFailuresAreLoggedAndNotRecorded) {
  fake_.Fail("a/B", "gone");
  EXPECT_EQ(fake_.CallStatic<int32_t>("a/B", "gone", "()I"), 0);
  // CallStatic hides the failure behind a zero result; the lower-level call shows it in ok.
  EXPECT_FALSE(fake_.InvokeStatic("a/B", "gone", "()V", {}).ok);
  EXPECT_TRUE(log_.Contains("method not found: a/B.gone()I"));
  EXPECT_TRUE(fake_.Calls().empty());
}

TEST_F(FakeBridgeTest, TheUnavailableBridgeLogsEveryCall) {
  // Building the fixture's fake does not make it current, so this is the default bridge that
  // stands in when none is installed. The reference is kept to compare addresses at the end.
  Bridge& none = Bridge::Current();
  EXPECT_EQ(none.CallStatic<int32_t>("a/B", "n", "()I"), 0);
  EXPECT_TRUE(log_.Contains("no Java VM for a/B.n()I"));
  {
    // The inner block makes the installed bridge end before the last check, without any call that
    // uninstalls it.
    FakeBridge installed;
    Bridge::SetCurrent(&installed);
    EXPECT_EQ(&Bridge::Current(), &installed);
  }
  // A bridge that goes away stops being current.
  EXPECT_EQ(&Bridge::Current(), &none);
}

// ---- Messages from the Java side ----

struct Got {
  std::string who, method, text;
  bool operator==(const Got&) const = default;
};

// Lets a failed comparison print the messages in readable form.
std::ostream& operator<<(std::ostream& os, const Got& g) {
  return os << g.who << "." << g.method << "(" << g.text << ")";
}

TEST_F(FakeBridgeTest, MessagesWaitForThePumpAndKeepTheirOrder) {
  std::vector<Got> got;
  // Makes a handler that notes which receiver and method it was registered for. Both names are
  // copied into the inner lambda because the parameters are gone once this one returns; only got
  // is shared by reference.
  auto on = [&](std::string who, std::string method) {
    return [&got, who, method](const std::string& text) { got.push_back({who, method, text}); };
  };
  // The subscriptions are kept in variables because a receiver stays registered only as long as
  // its subscription lives.
  auto sdk = fake_.AddReceiver(
      "SdkBridge", {{"OnLoginRet", on("sdk", "OnLoginRet")}, {"OnPayRet", on("sdk", "OnPayRet")}});
  auto other = fake_.AddReceiver("Other", {{"OnLoginRet", on("other", "OnLoginRet")}});
  fake_.SendFromJava("SdkBridge", "OnLoginRet", "a");
  fake_.SendFromJava("Other", "OnLoginRet", "b");
  fake_.SendFromJava("SdkBridge", "OnPayRet", std::string("c\0d", 3));
  // Sending only queues. The handlers run inside Pump, which returns how many messages it
  // delivered, and across receivers the order is the order of sending.
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(fake_.PendingMessages(), 3u);
  EXPECT_EQ(fake_.Pump(), 3u);
  EXPECT_EQ(got, (std::vector<Got>{{"sdk", "OnLoginRet", "a"},
                                   {"other", "OnLoginRet", "b"},
                                   {"sdk", "OnPayRet", std::string("c\0d", 3)}}));
  EXPECT_EQ(fake_.Pump(), 0u);
}

TEST_F(FakeBridgeTest, UndeliverableMessagesAreLoggedAndDropped) {
  int calls = 0;
  auto sub = fake_.AddReceiver("SdkBridge", {{"OnLoginRet", [&](const std::string&) { ++calls; }}});
  fake_.SendFromJava("Nobody", "OnLoginRet", "x");
  fake_.SendFromJava("SdkBridge", "OnUnknown", "x");
  // Messages that find no receiver or no handler are not counted as delivered, but they do leave
  // the queue, so they are not tried again on the next pump.
  EXPECT_EQ(fake_.Pump(), 0u);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log_.Contains("no receiver named \"Nobody\" for message OnLoginRet"));
  EXPECT_TRUE(log_.Contains("receiver \"SdkBridge\" has no handler OnUnknown"));
  EXPECT_EQ(fake_.PendingMessages(), 0u);
}

TEST_F(FakeBridgeTest, ReceiversComeAndGoWithTheirSubscriptions) {
  std::vector<std::string> got;
  // While two receivers share a name, the one registered first gets the message: "1" goes only to
  // first, and second takes over after the reset.
  auto first = fake_.AddReceiver("R", {{"M", [&](const std::string& t) { got.push_back("first " + t); }}});
  auto second = fake_.AddReceiver("R", {{"M", [&](const std::string& t) { got.push_back("second " + t); }}});
  fake_.SendFromJava("R", "M", "1");
  fake_.Pump();
  first.Reset();
  fake_.SendFromJava("R", "M", "2");
  fake_.Pump();
  {
    // The registration moves with the subscription, so the receiver still gets "3" and goes away
    // at the end of this block. The moved-from variable no longer keeps it, and "4" finds nobody.
    Bridge::Subscription moved = std::move(second);
    fake_.SendFromJava("R", "M", "3");
    fake_.Pump();
  }
  fake_.SendFromJava("R", "M", "4");
  fake_.Pump();
  EXPECT_EQ(got, (std::vector<std::string>{"first 1", "second 2", "second 3"}));
  EXPECT_TRUE(log_.Contains("no receiver named \"R\""));
}

TEST_F(FakeBridgeTest, HandlersMayChangeReceiversAndPostDuringThePump) {
  std::vector<std::string> got;
  // Declared before the handler is made, because the handler captures both by reference and resets
  // one and assigns the other while it runs.
  Bridge::Subscription self, later;
  self = fake_.AddReceiver(
      "R",
      {{"M", [&](const std::string& t) {
          got.push_back("R " + t);
          // The statements after this still use the handler's captures, so the bridge has to keep
          // a running handler alive even when its receiver is removed.
          self.Reset();  // removes the running handler's own receiver
          later = fake_.AddReceiver("L", {{"M", [&](const std::string& x) { got.push_back("L " + x); }}});
          fake_.SendFromJava("L", "M", "posted");
        }}});
  fake_.SendFromJava("R", "M", "1");
  fake_.SendFromJava("R", "M", "2");  // its receiver is gone by now
  fake_.SendFromJava("L", "M", "3");  // registered by the first message's handler
  // Receivers are looked up at delivery and not at sending: "2" is dropped since R is gone, while
  // "3" reaches L, which did not exist when it was sent. That makes two delivered, "1" and "3".
  EXPECT_EQ(fake_.Pump(), 2u);
  EXPECT_EQ(got, (std::vector<std::string>{"R 1", "L 3"}));
  EXPECT_EQ(fake_.Pump(), 1u);  // what a handler posts waits for the next pump
  EXPECT_EQ(got.back(), "L posted");
}

TEST_F(FakeBridgeTest, AThrowingHandlerIsLoggedAndTheRestStillArrive) {
  std::vector<std::string> got;
  auto sub = fake_.AddReceiver(
      "R", {{"Bad", [](const std::string&) -> void { throw std::runtime_error("bad text"); }},
            {"Good", [&](const std::string& t) { got.push_back(t); }}});
  fake_.SendFromJava("R", "Bad", "x");
  fake_.SendFromJava("R", "Good", "y");
  // The throwing handler was reached, so its message counts as delivered.
  EXPECT_EQ(fake_.Pump(), 2u);
  EXPECT_EQ(got, std::vector<std::string>{"y"});
  EXPECT_TRUE(log_.Contains("handler R.Bad failed: bad text"));
}

TEST_F(FakeBridgeTest, MessagesPostedFromManyThreadsAllArriveOnThePumpingThread) {
  constexpr int kThreads = 4, kEach = 200;
  // Needs no lock, because the handler is expected to run only on the thread that pumps;
  // off_thread records any breach of that.
  std::vector<std::string> got;
  std::atomic<bool> off_thread{false};
  const auto main_id = std::this_thread::get_id();
  auto sub = fake_.AddReceiver("R", {{"M", [&](const std::string& t) {
                                        if (std::this_thread::get_id() != main_id) off_thread = true;
                                        got.push_back(t);
                                      }}});
  // Each thread gets its own copy of t, since the loop variable changes while the threads run.
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        fake_.SendFromJava("R", "M", std::to_string(t) + ":" + std::to_string(i));
    });
  // Pumping goes on while the threads are still posting, and a pump that finds nothing adds zero.
  // The loop ends once all 800 messages are in, so the threads can be joined afterwards.
  size_t delivered = 0;
  while (delivered < kThreads * kEach) delivered += fake_.Pump();
  for (auto& t : threads) t.join();
  EXPECT_FALSE(off_thread);
  ASSERT_EQ(got.size(), size_t{kThreads * kEach});
  // Each thread's messages keep their order.
  std::vector<int> next(kThreads, 0);
  // Texts look like "2:17", thread and then running number. next[t] holds the number due from
  // thread t, so a lost, repeated or swapped message shows up, while the threads may interleave
  // freely.
  for (const auto& g : got) {
    int t = std::stoi(g.substr(0, g.find(':')));
    EXPECT_EQ(std::stoi(g.substr(g.find(':') + 1)), next[t]++);
  }
}

TEST_F(FakeBridgeTest, WhileAnEngineRunsMessagesArriveWithItsNextFrame) {
  testing_support::TempDir dir;
  // Settings outlive the engine, so both paths are set before it is built and removed at the end
  // of the test.
  engine::Settings::Set("engine.data_path", dir.str() + "/data");
  engine::Settings::Set("engine.package_path", dir.str() + "/package");
  double now = 100;
  std::vector<std::string> got;
  {
    // The clock returns a fixed value, so no time passes by itself during the test.
    engine::Engine engine([&] { return now; });
    auto sub = fake_.AddReceiver("R", {{"M", [&](const std::string& t) { got.push_back(t); }}});
    std::thread java([&] { fake_.SendFromJava("R", "M", "from java"); });
    // Joining before the Post below makes the order certain: the message from Java is queued first
    // and must also run first.
    java.join();
    engine::Engine::Post([&] { got.push_back("posted after"); });
    EXPECT_EQ(fake_.PendingMessages(), 0u);  // the engine holds it
    // The running engine has taken the message, so the bridge's own pump finds nothing, and the
    // handler waits for RunFrame. There it shares one order with functions given to Post.
    EXPECT_EQ(fake_.Pump(), 0u);
    EXPECT_TRUE(got.empty());
    engine.RunFrame(0.02);
    EXPECT_EQ(got, (std::vector<std::string>{"from java", "posted after"}));
  }
  // With the engine gone, messages wait for the pump again.
  fake_.SendFromJava("R", "M", "late");
  // The receiver went away with the block, but the message is only queued here and not delivered,
  // so none is needed.
  EXPECT_EQ(fake_.PendingMessages(), 1u);
  engine::Settings::Remove("engine.data_path");
  engine::Settings::Remove("engine.package_path");
}

}  // namespace
