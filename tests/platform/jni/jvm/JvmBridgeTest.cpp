// The bridge against a real OpenJDK VM started with -Xcheck:jni, calling Java test classes of its own
// (zv/testing) that record every call they get. What the host declares on top of the bridge is tested
// through the host's own module (tests/sdk/jvm).
#include <gtest/gtest.h>
#include <jni.h>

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

// ---- The test's own Java members (zv/testing), one or more of each kind the bridge passes ----

constexpr std::string_view kSide = "zv/testing/JavaSide";
constexpr std::string_view kBox = "zv/testing/Box";
using Text = std::string_view;

constexpr StaticMethod<void(int32_t, Text, bool)> kTake{kSide, "take", "(ILjava/lang/String;Z)V"};
constexpr StaticMethod<void(Text, Text, Text, Text, Text, Text, Text)> kTakeTexts{
    kSide, "takeTexts",
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
    "Ljava/lang/String;Ljava/lang/String;)V"};
constexpr StaticMethod<int32_t(Text)> kLength{kSide, "length", "(Ljava/lang/String;)I"};
constexpr StaticMethod<int64_t(int64_t, int32_t)> kAddLong{kSide, "addLong", "(JI)J"};
constexpr StaticMethod<bool(bool)> kNegate{kSide, "negate", "(Z)Z"};
// The optional result keeps a Java null apart from an empty string.
constexpr StaticMethod<std::optional<std::string>(Text)> kEcho{kSide, "echo",
                                                             "(Ljava/lang/String;)Ljava/lang/String;"};
constexpr StaticMethod<std::optional<std::string>()> kNullString{kSide, "nullString", "()Ljava/lang/String;"};
constexpr StaticMethod<int32_t()> kPing{kSide, "ping", "()I"};
constexpr StaticMethod<void(Text, Text, Text)> kSend{kSide, "send",
                                                     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"};

// Objects: one from a static field declared as Object, others from results; overloaded instance calls.
constexpr jni::StaticField<Object> kShared{kBox, "shared", "Ljava/lang/Object;"};
// Java declares a Box here and C++ sees an Object: a class other than String is passed as a plain
// object handle.
constexpr StaticMethod<Object(Text)> kMakeBox{kBox, "make", "(Ljava/lang/String;)Lzv/testing/Box;"};
constexpr jni::Method<Object(Text)> kChild{"child", "(Ljava/lang/String;)Ljava/lang/Object;"};
// This and the next member share the Java name put, so the signature alone picks the overload.
constexpr jni::Method<void(int64_t)> kPutLong{"put", "(J)V"};
constexpr jni::Method<void(Object)> kPutBox{"put", "(Lzv/testing/Box;)V"};

// NUL, a character outside the basic plane, and two from inside it; its UTF-16 code units below.
const std::string kTricky = std::string("a\0b", 3) + "\xF0\x9F\x98\x80\xC3\xA9\xE2\x9C\x93";
// U+1F600 is the pair d83d de00: less 0x10000 it is 0xF600, whose upper ten bits 0x3D are added to
// d800 and lower ten bits 0x200 to dc00.
constexpr const char* kTrickyUnits = "0061 0000 0062 d83d de00 00e9 2713";
const std::string kEmoji = "\xF0\x9F\x98\x80";

using jvm_test::Fields;
using jvm_test::OutputMark;
using jvm_test::OutputSince;
using jvm_test::Vm;

// Gives each test a fresh bridge on the one VM of the process. The Java recorder and the captured
// output outlive a test, so SetUp empties the first and marks a position in the second. A test
// that provokes a checker warning on purpose must move mark_ past it, or TearDown fails.
class JvmBridgeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NE(Vm(), nullptr) << "cannot start the Java VM"; }

  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no body uses an empty bridge_.
    // TearDown still runs then, and copes with an empty bridge_ and a mark_ of 0.
    ASSERT_NE(Vm(), nullptr);
    bridge_.emplace(Vm());
    ASSERT_TRUE(bridge_->ReceivesMessages());
    recorder().CallStatic("clear", "()V");
    // Taken after the set-up calls, so TearDown judges only what the VM prints from here on.
    mark_ = OutputMark();
  }

  void TearDown() override {
    // Reads the output before the bridge is destroyed, so a warning printed during that
    // destruction falls outside this check, and outside the next test's too, which takes a new
    // mark.
    EXPECT_EQ(OutputSince(mark_).find("WARNING"), std::string::npos) << OutputSince(mark_);
    bridge_.reset();
  }

  std::vector<Fields> TakeRecorded() { return jvm_test::TakeRecorded(*bridge_); }

  // For tests that go past the bridge with raw JNI. A JNIEnv belongs to one thread, so the result
  // must not be handed to another.
  JNIEnv* Env() { return JniBridge::EnvForThisThread(Vm()); }

  jni::Class recorder() { return jni::Class("zv/testing/Recorder", *bridge_); }
  jni::Class java_side() { return jni::Class("zv/testing/JavaSide", *bridge_); }

  // Optional so that TearDown can end the bridge while log_ is still there; as a plain member it
  // would be destroyed after log_, which is declared later.
  std::optional<JniBridge> bridge_;
  engine::LogCapture log_;
  // Offset into the VM's captured output, not a count of warnings.
  size_t mark_ = 0;
};

// Names the type for a braced list, so that rows can mix strings with std::nullopt, which stands
// for a Java null.
Fields F(std::initializer_list<std::optional<std::string>> fields) { return Fields(fields); }

struct Delivered {
  std::string method;
  std::string text;
  // EXPECT_EQ on vectors of Delivered needs this comparison.
  bool operator==(const Delivered&) const = default;
};

// Lets a failed EXPECT_EQ print the method and text instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Delivered& d) {
  return os << d.method << "(" << d.text << ")";
}

// ---- Calls of each kind: arguments as Java received them, and the result ----

TEST_F(JvmBridgeTest, CallsOfEachKindCarryTheirArgumentsAndResults) {
  struct Case {
    const char* name;
    // A plain function pointer takes only lambdas without captures, which is why the bridge comes
    // in as a parameter.
    Value (*call)(Bridge&);
    // Stays empty for Java methods that do not record themselves, such as length and echo.
    std::vector<Fields> recorded;
    Value result;
  };
  // The values are picked to show damage on the way. Length counts UTF-16 units, so U+00E9 and
  // U+1F600 give 1 + 2 = 3, and the long result, 2 to the 40th less 1, does not fit in 32 bits.
  const Case cases[] = {
      {"void of int, text and bool",
       [](Bridge& b) {
         kTake(b, 3600, kTricky, true);
         return Value{};
       },
       {F({"JavaSide.take", "3600", kTricky, "true"})},
       {}},
      {"negative int, empty text, false",
       [](Bridge& b) {
         kTake(b, -9, "", false);
         return Value{};
       },
       {F({"JavaSide.take", "-9", "", "false"})},
       {}},
      {"largest int",
       [](Bridge& b) {
         kTake(b, 2147483647, kEmoji, true);
         return Value{};
       },
       {F({"JavaSide.take", "2147483647", kEmoji, "true"})},
       {}},
      {"seven texts",
       [](Bridge& b) {
         kTakeTexts(b, "r1", kTricky, "a2", "role 1", "", "prod" + kEmoji, "CNY");
         return Value{};
       },
       {F({"JavaSide.takeTexts", "r1", kTricky, "a2", "role 1", "", "prod" + kEmoji, "CNY"})},
       {}},
      {"null text arguments arrive as Java null",
       [](Bridge& b) {
         // Calls by name, because kTakeTexts takes string_view and building one from nullptr is
         // undefined behaviour. The signature is still the declared one.
         b.CallStatic(kSide, "takeTexts", kTakeTexts.sig(), nullptr, "", nullptr, "d", "e", "f", "g");
         return Value{};
       },
       {F({"JavaSide.takeTexts", std::nullopt, "", std::nullopt, "d", "e", "f", "g"})},
       {}},
      {"int result", [](Bridge& b) { return Value{kLength(b, "\xC3\xA9" + kEmoji)}; }, {}, int32_t{3}},
      {"long result", [](Bridge& b) { return Value{kAddLong(b, int64_t{1} << 40, -1)}; }, {},
       (int64_t{1} << 40) - 1},
      {"bool result", [](Bridge& b) { return Value{kNegate(b, true)}; }, {}, false},
      {"text result", [](Bridge& b) { return Value{kEcho(b, "b" + kEmoji).value_or("<none>")}; }, {},
       std::string("b" + kEmoji)},
      {"null text result", [](Bridge& b) { return Value{kNullString(b).value_or("<none>")}; }, {},
       std::string("<none>")},
      {"recorded int result", [](Bridge& b) { return Value{kPing(b)}; }, {F({"JavaSide.ping"})}, int32_t{3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(*bridge_), c.result);
    // Taking the records also clears them, so the next row starts from none.
    EXPECT_EQ(TakeRecorded(), c.recorded);
  }
  EXPECT_TRUE(log_.Texts(engine::LogLevel::Error).empty());
}

TEST_F(JvmBridgeTest, TextsReachJavaAsExactUtf16) {
  kTake(*bridge_, 1, kTricky, false);
  // Asks for call 0, field 2: SetUp emptied the recorder, so take is call 0, and its fields are
  // the method name, the int, then the text. Java spells out the units itself, so a fault on the
  // way in cannot be hidden by an opposite fault on the way back.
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
  // Output equals input wherever the input is well-formed UTF-8. The two ill-formed rows come back
  // with U+FFFD: two for C0 80, one for the cut-off F0 9F 98.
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
    // Hex text that Java turns into a string, since an unpaired surrogate has no well-formed UTF-8
    // to send it in.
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

TEST_F(JvmBridgeTest, StaticFieldsOfEachKind) {
  EXPECT_EQ(java_side().GetStatic<std::string>("text", "Ljava/lang/String;"), "field \xE2\x9C\x93 " + kEmoji);
  // Asked for as optional, so that a null field is told from an empty one.
  EXPECT_EQ(java_side().GetStatic<std::optional<std::string>>("nothing", "Ljava/lang/String;"), std::nullopt);
  EXPECT_EQ(java_side().GetStatic<int32_t>("number", "I"), 42);
  // A value beyond 32 bits, so that a long cut to an int would show.
  EXPECT_EQ(java_side().GetStatic<int64_t>("big", "J"), int64_t{1} << 40);
  EXPECT_EQ(java_side().GetStatic<bool>("flag", "Z"), true);
}

TEST_F(JvmBridgeTest, InstanceCallsOnObjectsFromStaticFieldsAndResults) {
  Object shared = kShared.Get(*bridge_);
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared.ClassName(), "java/lang/Object");  // as declared; calls go by the object's own class
  Object child = kChild(*bridge_, shared, "c" + kEmoji);
  ASSERT_TRUE(child);
  Object made = kMakeBox(*bridge_, "m");
  ASSERT_TRUE(made);
  // The records below show which overload ran: Box(m) as the argument for this call,
  // 1099511627776, which is 2 to the 40th, for the next.
  kPutBox(*bridge_, child, made);
  kPutLong(*bridge_, child, int64_t{1} << 40);
  EXPECT_FALSE(kChild(*bridge_, made, "none"));  // Java null
  // Reading the field shared leaves no record, while the child call that returned null does, so
  // five calls are expected in exactly this order.
  EXPECT_EQ(TakeRecorded(), (std::vector<Fields>{F({"Box.child", "shared", "c" + kEmoji}), F({"Box.make", "m"}),
                                                 F({"Box.put", "Box(shared/c" + kEmoji + ")", "Box(m)"}),
                                                 F({"Box.put", "Box(shared/c" + kEmoji + ")", "1099511627776"}),
                                                 F({"Box.child", "m", "none"})}));
}

TEST_F(JvmBridgeTest, FailuresAreLoggedClearedAndHarmless) {
  struct Case {
    const char* name;
    Value (*call)(Bridge&);
    // A part of the expected message, not the whole of it.
    const char* logged;
  };
  // Each row fails at a different step: finding the class, the method or the field, checking the
  // arguments or the result type, or inside Java. Arguments are numbered from 1 in the message.
  const Case cases[] = {
      {"missing class", [](Bridge& b) { return Value{b.CallStatic<int32_t>("zv/testing/Missing", "ping", "()I")}; },
       "class not found: zv/testing/Missing"},
      {"dotted class path",
       [](Bridge& b) { return Value{b.CallStatic<int32_t>("zv.testing.JavaSide", "ping", "()I")}; },
       "class not found: zv.testing.JavaSide"},
      {"missing method", [](Bridge& b) { return Value{b.CallStatic<int32_t>(kSide, "pong", "()I")}; },
       "method not found: zv/testing/JavaSide.pong()I"},
      {"wrong signature",
       [](Bridge& b) {
         b.CallStatic(kSide, "take", "(J)V", int64_t{1});
         return Value{};
       },
       "method not found: zv/testing/JavaSide.take(J)V"},
      {"instance method called as static",
       [](Bridge& b) {
         b.CallStatic(kBox, "put", "(J)V", int64_t{1});
         return Value{};
       },
       "method not found: zv/testing/Box.put(J)V"},
      {"missing field", [](Bridge& b) { return Value{b.GetStatic<int32_t>(kSide, "count", "I")}; },
       "field not found: zv/testing/JavaSide.count:I"},
      {"Java exception",
       [](Bridge& b) {
         b.CallStatic(kSide, "boom", "()V");
         return Value{};
       },
       "zv/testing/JavaSide.boom()V threw: java.lang.IllegalStateException: boom \xF0\x9F\x98\x80"},
      {"argument of the wrong kind",
       [](Bridge& b) {
         b.CallStatic(kSide, "take", kTake.sig(), "1", "x", true);
         return Value{};
       },
       "argument 1 of zv/testing/JavaSide.take(ILjava/lang/String;Z)V must be int"},
      {"result of the wrong kind", [](Bridge& b) { return Value{b.CallStatic<std::string>(kSide, "ping", "()I")}; },
       "returns int, not String"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this a row could pass on a message logged by an earlier one.
    log_.Clear();
    Value v = c.call(*bridge_);
    // A failed call yields the empty value of the type asked for: 0 for int32_t, an empty string
    // for std::string, an empty Value where nothing is returned.
    EXPECT_TRUE(v == Value{int32_t{0}} || v == Value{} || v == Value{std::string()}) << jni::Describe(v);
    EXPECT_TRUE(log_.Contains(c.logged)) << ::testing::PrintToString(log_.Texts(engine::LogLevel::Error));
    // Nothing is left pending: the next call works.
    EXPECT_EQ(kPing(*bridge_), 3);
    // Asks the VM directly, because a bridge call could clear a pending exception itself and so
    // hide it.
    EXPECT_FALSE(Env()->ExceptionCheck());
  }
  // The checked-but-wrong calls never reached Java, nor did the wrongly typed result call; the lookups
  // that failed called nothing either.
  size_t taken = 0, pings = 0;
  for (auto& f : TakeRecorded()) {
    // The comparison adds 1 for a match and 0 otherwise.
    taken += f[0] == "JavaSide.take";
    pings += f[0] == "JavaSide.ping";
  }
  EXPECT_EQ(taken, 0u);
  // One ping per row comes from the check after each failure. One more would mean that the row
  // asking for ping's int as a string had still run the method.
  EXPECT_EQ(pings, std::size(cases));
}

TEST_F(JvmBridgeTest, AnExceptionLeftPendingByOtherCodeIsClearedFirst) {
  // Raw JNI plays the other code here: it throws and returns to the bridge without clearing.
  JNIEnv* env = Env();
  jclass cls = env->FindClass("java/lang/IllegalArgumentException");
  ASSERT_NE(cls, nullptr);
  env->ThrowNew(cls, "left over");
  // DeleteLocalRef is among the few JNI functions that may be called while an exception is
  // pending.
  env->DeleteLocalRef(cls);
  EXPECT_EQ(kPing(*bridge_), 3);
  EXPECT_FALSE(env->ExceptionCheck());
  // Both the fact and the exception's own text must be logged, since clearing it would otherwise
  // lose the only trace of it.
  EXPECT_TRUE(log_.Contains("exception pending before"));
  EXPECT_TRUE(log_.Contains("java.lang.IllegalArgumentException: left over"));
}

TEST_F(JvmBridgeTest, MessagesFromJavaWaitForThePumpOnTheMainThread) {
  std::vector<Delivered> got;
  std::vector<std::thread::id> threads;
  auto handler = [&](const char* m) {
    // m is copied because it is a parameter of the outer lambda and is gone when the handler runs;
    // got and threads live as long as the test.
    return [&, m](const std::string& text) {
      got.push_back({m, text});
      threads.push_back(std::this_thread::get_id());
    };
  };
  // Declared after got and threads, which its handlers write to, so it is destroyed before them.
  auto receiver = bridge_->AddReceiver("Obj", {{"A", handler("A")}, {"B", handler("B")}});
  const char* sig = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

  // The count and the order checked below hold only if sendFromThread has its message queued by
  // the time it returns.
  java_side().CallStatic("sendFromThread", sig, "Obj", "A", kTricky);
  java_side().CallStatic("send", sig, "Obj", "B", "from the main thread");  // re-entrant, same thread
  java_side().CallStatic("sendFromThread", sig, "Obj", "A", nullptr);       // null text: empty
  java_side().CallStatic("sendFromThread", sig, nullptr, "A", "x");         // no target: dropped
  java_side().CallStatic("sendFromThread", sig, "Nobody", "A", "x");        // no receiver: dropped
  java_side().CallStatic("sendFromThread", sig, "Obj", "C", "x");           // no handler: dropped
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(bridge_->PendingMessages(), 5u);  // the one without a target never queues

  // Pump returns the messages delivered, not those taken off the queue: of five waiting, the one
  // for Nobody and the one for method C are dropped, which leaves 3.
  EXPECT_EQ(bridge_->Pump(), 3u);
  EXPECT_EQ(bridge_->PendingMessages(), 0u);
  EXPECT_EQ(got, (std::vector<Delivered>{{"A", kTricky}, {"B", "from the main thread"}, {"A", ""}}));
  // The A messages were sent from another thread, yet their handlers ran on the one that called
  // Pump.
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_TRUE(log_.Contains("message without a target or method name dropped"));
  EXPECT_TRUE(log_.Contains("no receiver named \"Nobody\""));
  EXPECT_TRUE(log_.Contains("has no handler C"));
}

TEST_F(JvmBridgeTest, NativeThreadsAreAttachedForTheCallAndDetachedWhenTheyEnd) {
  constexpr int kThreads = 4, kCalls = 50;
  std::vector<std::thread> threads;
  // Sized before the threads start, and each thread adds to its own element, so no lock is needed.
  std::vector<int> sums(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    // t is copied because the loop goes on changing it while the threads run.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kCalls; ++i) sums[t] += kPing(*bridge_);
      // An object handle released on a native thread deletes its global reference there.
      Object shared = kShared.Get(*bridge_);
      EXPECT_TRUE(shared);
    });
  }
  // The joins must come first: they make sums readable here, and let each thread end, and so
  // detach, before the live threads are counted.
  for (auto& t : threads) t.join();
  for (int s : sums) EXPECT_EQ(s, 3 * kCalls);
  // 4 threads with 50 calls each make 200 records; reading shared adds none. Each sum is 3 * 50 =
  // 150, as ping returns 3.
  EXPECT_EQ(recorder().CallStatic<int32_t>("count", "()I"), kThreads * kCalls);
  // The name and the daemon state are those the thread was attached with; a daemon thread does not
  // hold up the VM's shutdown.
  EXPECT_EQ(recorder().CallStatic<std::string>("thread", "(I)Ljava/lang/String;", 0), "zv-native daemon");
  // A thread that ended without detaching would still be counted here.
  EXPECT_EQ(java_side().CallStatic<int32_t>("liveThreads", "(Ljava/lang/String;)I", "zv-native"), 0);
}

TEST_F(JvmBridgeTest, ManyCallsLeaveNoLocalReferencesBehind) {
  // -Xcheck:jni warns once a thread holds more local references than its frame's capacity.
  size_t delivered = 0;
  // The counter needs no lock, as handlers run inside Pump on this thread.
  auto receiver = bridge_->AddReceiver("Obj", {{"A", [&](const std::string&) { ++delivered; }}});
  for (int i = 0; i < 500; ++i) {
    kTakeTexts(*bridge_, "a", "b", "c", "d", "e", "f", kTricky);
    (void)kEcho(*bridge_, kTricky);
    (void)kMakeBox(*bridge_, "b");
    (void)kShared.Get(*bridge_);
    // The message waits in the queue, so delivered stays 0 until Pump below.
    kSend(*bridge_, "Obj", "A", kTricky);  // into native code and back, inside the call
  }
  EXPECT_EQ(bridge_->Pump(), 500u);
  EXPECT_EQ(delivered, 500u);
  // Two of the five steps leave a record, takeTexts and make, so 500 rounds give 1000. Leaked
  // references would show as a warning, which TearDown looks for.
  EXPECT_EQ(recorder().CallStatic<int32_t>("count", "()I"), 1000);
}

// The watch over -Xcheck:jni's output is only worth something if it sees a real fault.
TEST_F(JvmBridgeTest, TheCheckerReportsAnUncheckedException) {
  // Uses raw JNI, since the bridge looks for exceptions after its calls and would not provoke the
  // warning.
  JNIEnv* env = Env();
  jclass cls = env->FindClass("zv/testing/JavaSide");
  jmethodID boom = env->GetStaticMethodID(cls, "boom", "()V");
  env->CallStaticVoidMethod(cls, boom);
  (void)env->GetVersion();  // a JNI call without looking at the exception first
  // Clears the exception from boom, so that none is pending when the bridge is used or destroyed
  // later.
  env->ExceptionClear();
  env->DeleteLocalRef(cls);
  std::string out = OutputSince(mark_);
  EXPECT_NE(out.find("WARNING"), std::string::npos) << out;
  // Moves the mark past the provoked warning, which TearDown would otherwise count as a failure.
  mark_ = OutputMark();
}

}  // namespace
