// Analytics reporting for scripts: one switch, a first-time mark per event name kept in the stored
// preferences, and a distinct id for the device that stays the same when reporting is off.
//
// Stored preferences: under the event name itself, "false" once an event of that name was tracked with
// the first-time mark (absent reads as "true"); under "save_mirvak_distinct_id", the device's own id
// while reporting is off. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/analytics/Analytics.h"
#include "platform/script/Ref.h"

namespace sdk {

class AnalyticsBridge {
 public:
  using Properties = analytics::Properties;

  static constexpr std::string_view kDistinctIdKey = "save_mirvak_distinct_id";
  static constexpr std::string_view kIsFirst = "isFirst";
  // App start, end, crash and install.
  static constexpr int32_t kAutoTrackMask =
      analytics::kAppStart | analytics::kAppEnd | analytics::kAppCrash | analytics::kAppInstall;

  static inline bool EnableReport = false;
  static inline std::optional<std::string> ServerUrl;
  static inline std::optional<std::string> AppId;
  static inline std::optional<std::string> _DistinctId;

  // Reporting is on only for taEnable exactly "1"; then the SDK starts and "startup" is tracked with
  // the first-time mark.
  static void InitReport(std::string_view taEnable, std::string_view serverUrl, std::string_view appId);
  // With checkFirst, properties gains "isFirst" ("true" or "false", as text) and must not be null
  // (std::invalid_argument before anything is tracked or stored). Null without it tracks no properties.
  static void TrackEvent(std::string_view eventName, Properties* properties, bool checkFirst = false);
  // The table's pairs become the properties (keys as text; a later pair with the same text replaces an
  // earlier one). A nil table is an error.
  static void LuaTrackEvent(std::string_view eventName, const script::Table& dict, bool checkFirst = false);
  static std::string GetDistinctId();
  static void Login(std::string_view account);
  static void Logout();
  static void UserSetEvent(const Properties* properties);

  // The table as properties: booleans, numbers (64-bit integers stay integers), texts; any other value
  // as its type name and address, as scripts print it.
  static Properties FromTable(const script::Table& dict);

  // Back to the state of a new process (tests).
  static void Reset();
};

// How scripts fill a property map for TrackEvent and UserSetEvent.
struct PropertiesOps {
  static void SetBool(analytics::Properties& p, std::string key, bool value) { p[std::move(key)] = value; }
  static void SetNumber(analytics::Properties& p, std::string key, double value) { p[std::move(key)] = value; }
  static void SetText(analytics::Properties& p, std::string key, std::string value) {
    p[std::move(key)] = std::move(value);
  }
};

}  // namespace sdk
