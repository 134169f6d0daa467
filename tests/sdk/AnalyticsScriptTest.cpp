// AnalyticsBridge and IPManager as scripts see them.
#include <gtest/gtest.h>

#include "bindings/Bindings.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/Prefs.h"
#include "sdk/AnalyticsBridge.h"
#include "tests/sdk/NetworkFake.h"
#include "tests/support/ScriptFixture.h"

namespace {

using analytics::Properties;
using analytics::RecordingSdk;
using analytics::Value;
using sdk::AnalyticsBridge;

// Runs script code against the registered AnalyticsBridge and IPManager and checks both ends: the
// text a script gets back, and the calls a recording SDK receives. Run() gives an empty text on
// success, Eval() the result as text, and RunError() the error message. The bridge's static state
// and the stored first-time marks are cleared before a test, since an earlier one may have used
// the same event names.
class AnalyticsScriptTest : public testing_support::ScriptTest {
 protected:
  // The base prepares the script state, which the registrations need, so it goes first; tear-down
  // leaves the base until last.
  void SetUp() override {
    ScriptTest::SetUp();
    engine::Prefs::DeleteAll();
    AnalyticsBridge::Reset();
    analytics::Sdk::SetCurrent(&sdk_);
    bindings::RegisterAnalyticsBridge(state);
    bindings::RegisterIPManager(state);
  }
  void TearDown() override {
    analytics::Sdk::SetCurrent(nullptr);
    AnalyticsBridge::Reset();
    ScriptTest::TearDown();
  }
  RecordingSdk sdk_;
};

TEST_F(AnalyticsScriptTest, SurfaceAndArgumentForms) {
  EXPECT_EQ(Eval("AnalyticsBridge.EnableReport"), "false");
  EXPECT_EQ(Run("AnalyticsBridge.EnableReport = true"), "");
  EXPECT_TRUE(AnalyticsBridge::EnableReport);
  EXPECT_EQ(Eval("type(AnalyticsBridge.New())"), "userdata");
  EXPECT_NE(Eval("tostring(AnalyticsBridge.New())"), "");
  // TrackEvent takes two or three arguments and refuses a plain table, which is what LuaTrackEvent
  // is for. InitReport has a single form, hence its different message.
  const struct {
    const char* code;
    const char* error;
  } errors[] = {
      {"AnalyticsBridge.New(1)", "invalid arguments to ctor method: AnalyticsBridge.New"},
      {"AnalyticsBridge.TrackEvent('e')", "invalid arguments to method: AnalyticsBridge.TrackEvent"},
      {"AnalyticsBridge.TrackEvent('e', nil, true, 1)", "invalid arguments to method: AnalyticsBridge.TrackEvent"},
      {"AnalyticsBridge.TrackEvent('e', {}, true)", "invalid arguments to method: AnalyticsBridge.TrackEvent"},
      {"AnalyticsBridge.LuaTrackEvent('e')", "invalid arguments to method: AnalyticsBridge.LuaTrackEvent"},
      {"AnalyticsBridge.InitReport('1', 'u')", "wrong number of arguments"},
  };
  for (const auto& e : errors) {
    SCOPED_TRACE(e.code);
    EXPECT_NE(RunError(e.code).find(e.error), std::string::npos) << RunError(e.code);
  }
  // Reporting is on at this point, so the empty list shows that the bad calls stopped at the
  // argument check.
  EXPECT_TRUE(sdk_.Calls().empty());
}

TEST_F(AnalyticsScriptTest, InitReportAndDistinctIdFromScripts) {
  ASSERT_EQ(Run("AnalyticsBridge.InitReport('0', 'url', 'app')"), "");
  EXPECT_EQ(Eval("AnalyticsBridge.EnableReport"), "false");
  EXPECT_EQ(Eval("#AnalyticsBridge.GetDistinctId()"), "36");
  EXPECT_EQ(Eval("AnalyticsBridge.GetDistinctId() == AnalyticsBridge.GetDistinctId()"), "true");
  ASSERT_EQ(Run("AnalyticsBridge.InitReport('1', 'url', 'app')"), "");
  // Four calls in total: the switched-off start and the id requests before it sent nothing.
  ASSERT_EQ(sdk_.Calls().size(), 4u);
  // Still the first startup, because InitReport with '0' left the mark unused.
  EXPECT_EQ(sdk_.Calls()[3].properties, (Properties{{"isFirst", std::string("true")}}));
}

TEST_F(AnalyticsScriptTest, TrackEventTakesAHostMap) {
  AnalyticsBridge::EnableReport = true;
  ASSERT_EQ(Run(R"(
    p = AnalyticsBridge.Properties.New()
    p:Set('level', 12)
    p:Set('name', 'hero')
    p:Set('vip', false)
    AnalyticsBridge.TrackEvent('a', p)
    AnalyticsBridge.TrackEvent('b', p, true)
    AnalyticsBridge.TrackEvent('c', nil)
    AnalyticsBridge.UserSetEvent(p)
  )"),
            "");
  Properties base{{"level", 12.0}, {"name", std::string("hero")}, {"vip", false}};
  // The marked call adds isFirst to the script's own map, so the later UserSetEvent carries it as
  // well, while the call for 'a' was recorded before and does not.
  Properties marked = base;
  marked["isFirst"] = std::string("true");
  EXPECT_EQ(sdk_.Calls(), (std::vector<RecordingSdk::Call>{
                              {"Track", {"a"}, base}, {"Track", {"b"}, marked}, {"Track", {"c"}, {}},
                              {"UserSet", {}, marked}}));
  // The mark without a map is a script error; nothing is tracked or stored.
  sdk_.ClearCalls();
  EXPECT_NE(RunError("AnalyticsBridge.TrackEvent('d', nil, true)").find("properties"), std::string::npos);
  EXPECT_TRUE(sdk_.Calls().empty());
  EXPECT_FALSE(engine::Prefs::HasKey("d"));
}

TEST_F(AnalyticsScriptTest, LuaTrackEventCopiesTheTable) {
  AnalyticsBridge::EnableReport = true;
  ASSERT_EQ(Run(R"(
    AnalyticsBridge.LuaTrackEvent('empty', {})
    AnalyticsBridge.LuaTrackEvent('e', {
      'first',                -- key 1
      ['1'] = 'replaces it',  -- the same key as text, after the array part
      n = 1.5, i = 7, big = 9007199254740993LL, flag = true, s = 'a\0b',
      [2.5] = 'x', [true] = 'y',
    }, true)
  )"),
            "");
  auto calls = sdk_.Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], (RecordingSdk::Call{"Track", {"empty"}, {}}));
  const Properties& p = calls[1].properties;
  // Keys become text: 1 gives "1", which ['1'] then overwrites, 2.5 gives "2.5" and true gives
  // "true". Plain numbers arrive as doubles, but 9007199254740993 is 2^53 + 1, which a double
  // cannot hold, so the LL value has to arrive as int64_t. The text "a\0b" needs its length of 3,
  // or it would end at the NUL.
  EXPECT_EQ(p, (Properties{{"1", std::string("replaces it")},
                           {"n", 1.5},
                           {"i", 7.0},
                           {"big", int64_t{9007199254740993}},
                           {"flag", true},
                           {"s", std::string("a\0b", 3)},
                           {"2.5", std::string("x")},
                           {"true", std::string("y")},
                           {"isFirst", std::string("true")}}));
  EXPECT_NE(RunError("AnalyticsBridge.LuaTrackEvent('e', nil)").find("dict"), std::string::npos);
  ASSERT_EQ(Run("AnalyticsBridge.LuaTrackEvent('e', {}, true)"), "");
  // The call above used up the mark for 'e', and an empty table still gains the property.
  EXPECT_EQ(sdk_.Calls().back().properties.at("isFirst"), Value(std::string("false")));
}

TEST_F(AnalyticsScriptTest, IPManagerFromScripts) {
  sdk_test::FakeNetwork net;
  net.interfaces = {{"lo", {{sdk::AddressKind::IPv4, "127.0.0.1"}, {sdk::AddressKind::IPv6, "::1"}}}};
  EXPECT_EQ(Eval("IPManager.GetIpv4()"), "127.0.0.1");
  EXPECT_EQ(Eval("IPManager.GetIpv6()"), "::1");
  EXPECT_EQ(Eval("type(IPManager.New())"), "userdata");
  net.ipv6 = false;
  // Compared inside the script to tell nil from an empty text, which is what GetIpv4 gives when
  // there is no address.
  EXPECT_EQ(Eval("IPManager.GetIpv6() == nil"), "true");
  net.interfaces.clear();
  EXPECT_EQ(Eval("IPManager.GetIpv4()"), "");
  // The family enumeration is not registered: a number is no family.
  EXPECT_NE(RunError("IPManager.GetIP(0)").find("bad argument #1"), std::string::npos);
  net.fail = true;
  EXPECT_NE(RunError("IPManager.GetIpv4()").find("getifaddrs"), std::string::npos);
  // pcall returns its status and one error value, so the failure leaves nothing extra behind.
  EXPECT_EQ(Eval("select('#', pcall(IPManager.GetIpv4))"), "2");
}

}  // namespace
