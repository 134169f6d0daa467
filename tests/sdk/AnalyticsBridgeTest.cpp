// Analytics reporting: the switch, the SDK calls and their order, first-time marks and the distinct id in
// the stored preferences, across engine restarts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/analytics/Analytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Settings.h"
#include "sdk/AnalyticsBridge.h"
#include "tests/support/TempDir.h"

namespace {

using analytics::Properties;
using analytics::RecordingSdk;
using engine::Prefs;
using sdk::AnalyticsBridge;
using Call = RecordingSdk::Call;

// Checks the static analytics bridge by comparing, call by call, what reaches a recording SDK, and
// by reading back the stored preferences. The bridge keeps its switch, server values and distinct
// id in static state, so set-up and tear-down both reset it. The engine runs on a temporary
// directory that outlives it, which lets Restart() stand for a new process: static state goes,
// stored values stay. Tests that are not about start-up set EnableReport directly, which keeps
// InitReport's own calls out of the recorded list.
class AnalyticsBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Settings::Set("engine.data_path", dir.str() + "/data");
    engine::Settings::Set("engine.package_path", dir.str() + "/package");
    engine_ = std::make_unique<engine::Engine>();
    AnalyticsBridge::Reset();
    analytics::Sdk::SetCurrent(&sdk_);
  }
  // The current SDK has to be cleared because `sdk_` dies with this test object, while the pointer
  // to it is global.
  void TearDown() override {
    analytics::Sdk::SetCurrent(nullptr);
    AnalyticsBridge::Reset();
    engine_.reset();
  }
  // A new process on the same device: the engine saves and reloads the stored preferences.
  void Restart() {
    // The old engine goes before the new one is built; assigning over it would build the second
    // while the first still lived and had not saved.
    engine_.reset();
    AnalyticsBridge::Reset();
    sdk_.ClearCalls();
    engine_ = std::make_unique<engine::Engine>();
  }
  std::vector<Call> Take() {
    auto calls = sdk_.Calls();
    sdk_.ClearCalls();
    return calls;
  }

  testing_support::TempDir dir;
  std::unique_ptr<engine::Engine> engine_;
  RecordingSdk sdk_;
};

// The mark is text and not a boolean; the explicit std::string matters because a bare char pointer
// can convert to bool.
Call Startup(const char* isFirst) { return {"Track", {"startup"}, {{"isFirst", std::string(isFirst)}}}; }

TEST_F(AnalyticsBridgeTest, InitReportStartsTheSdkAndMarksTheFirstStartupOnly) {
  AnalyticsBridge::InitReport("1", "https://collect.example/ta", "app-7");
  EXPECT_TRUE(AnalyticsBridge::EnableReport);
  EXPECT_EQ(AnalyticsBridge::ServerUrl, "https://collect.example/ta");
  EXPECT_EQ(AnalyticsBridge::AppId, "app-7");
  EXPECT_EQ(Take(), (std::vector<Call>{{"Start", {"app-7", "https://collect.example/ta"}, {}},
                                       {"EnableAutoTrack", {"51"}, {}},
                                       {"EnableAttributionSharing", {}, {}},
                                       Startup("true")}));
  // A second call in the same process starts again; the mark is now taken.
  AnalyticsBridge::InitReport("1", "u", "a");
  EXPECT_EQ(Take().back(), Startup("false"));

  Restart();
  // The switch is not stored, unlike the mark: a restart finds it off until InitReport runs again.
  EXPECT_FALSE(AnalyticsBridge::EnableReport);
  AnalyticsBridge::InitReport("1", "u", "a");
  EXPECT_EQ(Take().back(), Startup("false"));
  // The event name itself is the preference key, and "false" is what a used mark leaves there.
  EXPECT_EQ(Prefs::GetString("startup"), "false");
}

TEST_F(AnalyticsBridgeTest, OnlyExactlyOneSwitchesReportingOn) {
  // The text is compared whole, not read as a number, so "01" and " 1" leave reporting off.
  const struct {
    const char* taEnable;
    bool on;
  } cases[] = {{"1", true}, {"0", false}, {"true", false}, {"01", false}, {"", false}, {" 1", false}, {"1 ", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taEnable);
    AnalyticsBridge::Reset();
    // Without this the mark left by the "1" case would make HasKey true in the cases after it.
    Prefs::DeleteAll();
    AnalyticsBridge::InitReport(c.taEnable, "url", "id");
    EXPECT_EQ(AnalyticsBridge::EnableReport, c.on);
    EXPECT_EQ(AnalyticsBridge::ServerUrl, "url");
    EXPECT_EQ(AnalyticsBridge::AppId, "id");
    EXPECT_EQ(Take().size(), c.on ? 4u : 0u);
    EXPECT_EQ(Prefs::HasKey("startup"), c.on);
  }
}

TEST_F(AnalyticsBridgeTest, WithReportingOffNothingReachesTheSdkOrTheStore) {
  Properties p{{"a", 1.0}};
  AnalyticsBridge::TrackEvent("e", &p, true);
  AnalyticsBridge::TrackEvent("e", nullptr, true);  // not even the missing map is noticed
  AnalyticsBridge::Login("acc");
  AnalyticsBridge::Logout();
  AnalyticsBridge::UserSetEvent(&p);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(p, (Properties{{"a", 1.0}}));
  EXPECT_FALSE(Prefs::HasKey("e"));
}

TEST_F(AnalyticsBridgeTest, FirstTimeMarksPerEventName) {
  AnalyticsBridge::EnableReport = true;
  Properties p1{{"level", 3.0}};
  AnalyticsBridge::TrackEvent("levelup", &p1, true);
  EXPECT_EQ(p1, (Properties{{"level", 3.0}, {"isFirst", std::string("true")}}));  // the caller's map gains it
  Properties p2;
  AnalyticsBridge::TrackEvent("levelup", &p2, true);
  Properties p3;
  AnalyticsBridge::TrackEvent("shop", &p3, true);
  auto calls = Take();
  ASSERT_EQ(calls.size(), 3u);
  // p1 already holds the mark here, so this also shows that the SDK received it.
  EXPECT_EQ(calls[0], (Call{"Track", {"levelup"}, p1}));
  EXPECT_EQ(calls[1].properties.at("isFirst"), analytics::Value(std::string("false")));
  EXPECT_EQ(calls[2].properties.at("isFirst"), analytics::Value(std::string("true")));
  EXPECT_EQ(Prefs::GetString("levelup"), "false");

  // The marks outlive the process.
  Restart();
  AnalyticsBridge::EnableReport = true;
  Properties p4;
  AnalyticsBridge::TrackEvent("shop", &p4, true);
  EXPECT_EQ(p4.at("isFirst"), analytics::Value(std::string("false")));
}

TEST_F(AnalyticsBridgeTest, WithoutTheMarkTheStoredKeyIsNeitherReadNorWritten) {
  AnalyticsBridge::EnableReport = true;
  // "odd" is neither of the mark's texts, so a write would show.
  Prefs::SetString("seen", "odd");
  Properties p{{"x", std::string("y")}};
  AnalyticsBridge::TrackEvent("seen", &p, false);
  AnalyticsBridge::TrackEvent("fresh", nullptr, false);
  // Without the mark a null map is allowed and is sent as an empty one.
  EXPECT_EQ(Take(), (std::vector<Call>{{"Track", {"seen"}, {{"x", std::string("y")}}}, {"Track", {"fresh"}, {}}}));
  EXPECT_EQ(Prefs::GetString("seen"), "odd");
  EXPECT_FALSE(Prefs::HasKey("fresh"));
}

TEST_F(AnalyticsBridgeTest, TheMarkWithoutAPropertyMapFailsBeforeAnythingHappens) {
  AnalyticsBridge::EnableReport = true;
  // The check comes before the SDK call and the stored key; with reporting off the same call
  // passes quietly.
  EXPECT_THROW(AnalyticsBridge::TrackEvent("e", nullptr, true), std::invalid_argument);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(Prefs::HasKey("e"));
}

TEST_F(AnalyticsBridgeTest, AccountAndUserCalls) {
  AnalyticsBridge::EnableReport = true;
  Properties p{{"vip", true}};
  AnalyticsBridge::Login("acc-1");
  AnalyticsBridge::UserSetEvent(&p);
  AnalyticsBridge::Logout();
  // Login turns attribution sharing on again after passing the account; Logout makes no such
  // second call.
  EXPECT_EQ(Take(), (std::vector<Call>{{"Login", {"acc-1"}, {}},
                                       {"EnableAttributionSharing", {}, {}},
                                       {"UserSet", {}, p},
                                       {"Logout", {}, {}}}));
}

TEST_F(AnalyticsBridgeTest, TheDevicesOwnDistinctIdIsAStoredGuidWhileReportingIsOff) {
  std::string id = AnalyticsBridge::GetDistinctId();
  // A version 4 GUID in lower case, 32 hex digits and 4 hyphens, hence the length of 36 checked
  // below.
  EXPECT_THAT(id, ::testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
  EXPECT_EQ(AnalyticsBridge::GetDistinctId(), id);
  EXPECT_EQ(Prefs::GetString("save_mirvak_distinct_id"), id);
  EXPECT_TRUE(Take().empty());

  Restart();
  // The copy in memory went with the restart, so this id comes from the store.
  EXPECT_EQ(AnalyticsBridge::GetDistinctId(), id);

  // A stored empty id counts as none.
  Restart();
  Prefs::SetString("save_mirvak_distinct_id", "");
  std::string fresh = AnalyticsBridge::GetDistinctId();
  EXPECT_EQ(fresh.size(), 36u);
  EXPECT_NE(fresh, id);
}

TEST_F(AnalyticsBridgeTest, WithReportingOnTheIdIsTheSdksAndNothingIsStored) {
  AnalyticsBridge::EnableReport = true;
  sdk_.distinct_id = "ta-42";
  EXPECT_EQ(AnalyticsBridge::GetDistinctId(), "ta-42");
  EXPECT_FALSE(Prefs::HasKey("save_mirvak_distinct_id"));
  // Found once, it stays for the process, whatever the switch does later.
  sdk_.distinct_id = "ta-43";
  AnalyticsBridge::EnableReport = false;
  EXPECT_EQ(AnalyticsBridge::GetDistinctId(), "ta-42");
  // Two requests for the id cost one SDK call, since the second was answered from memory.
  EXPECT_EQ(Take().size(), 1u);
}

// An empty answer is not kept, or the second request would return it instead of "late".
TEST_F(AnalyticsBridgeTest, AnEmptySdkIdIsAskedForAgain) {
  AnalyticsBridge::EnableReport = true;
  sdk_.distinct_id = "";
  EXPECT_EQ(AnalyticsBridge::GetDistinctId(), "");
  sdk_.distinct_id = "late";
  EXPECT_EQ(AnalyticsBridge::GetDistinctId(), "late");
}

}  // namespace
