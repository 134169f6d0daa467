/*
 * Forwards the game's analytics calls to the installed Sdk, or to an object that ignores them
 * while none is installed, so callers need no null check. RecordingSdk turns calls into Call
 * entries that can be compared afterwards, and Describe renders one property value as text.
 */
#include "platform/analytics/Analytics.h"

#include <sstream>

namespace analytics {

namespace {

class NoSdk final : public Sdk {
 public:
  void Start(std::string_view, std::string_view) override {}
  void EnableAutoTrack(int32_t) override {}
  void EnableAttributionSharing() override {}
  void Track(std::string_view, const Properties&) override {}
  void Login(std::string_view) override {}
  void Logout() override {}
  void UserSet(const Properties&) override {}
  std::string GetDistinctId() override { return {}; }
};

NoSdk g_none;
Sdk* g_current = nullptr;  // main thread only

}  // namespace

// Looked up afresh on each call, so a reference kept across SetCurrent still names the earlier
// SDK.
Sdk& Sdk::Current() { return g_current ? *g_current : g_none; }

void Sdk::SetCurrent(Sdk* sdk) { g_current = sdk; }

void RecordingSdk::Start(std::string_view appId, std::string_view serverUrl) {
  calls_.push_back({"Start", {std::string(appId), std::string(serverUrl)}, {}});
}

void RecordingSdk::EnableAutoTrack(int32_t mask) {
  // The mask is kept as decimal text: kAppStart | kAppCrash is 1 + 16 and is recorded as "17".
  calls_.push_back({"EnableAutoTrack", {std::to_string(mask)}, {}});
}

void RecordingSdk::EnableAttributionSharing() { calls_.push_back({"EnableAttributionSharing", {}, {}}); }

void RecordingSdk::Track(std::string_view eventName, const Properties& properties) {
  calls_.push_back({"Track", {std::string(eventName)}, properties});
}

void RecordingSdk::Login(std::string_view accountId) { calls_.push_back({"Login", {std::string(accountId)}, {}}); }

void RecordingSdk::Logout() { calls_.push_back({"Logout", {}, {}}); }

void RecordingSdk::UserSet(const Properties& properties) { calls_.push_back({"UserSet", {}, properties}); }

std::string RecordingSdk::GetDistinctId() {
  // Asking for the id is recorded too, so it takes a place in the order of Calls().
  calls_.push_back({"GetDistinctId", {}, {}});
  return distinct_id;
}

std::string Describe(const Value& v) {
  struct Visit {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const {
      std::ostringstream os;
      // A stream's default format drops trailing zeros: 2.0 gives "2", the same text as the
      // integer 2.
      os << d;
      return os.str();
    }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
  };
  return std::visit(Visit{}, v);
}

}  // namespace analytics
