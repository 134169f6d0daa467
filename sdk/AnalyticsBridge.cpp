#include "sdk/AnalyticsBridge.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <variant>

#include "platform/engine/Prefs.h"
#include "platform/script/Error.h"
#include "platform/script/StackValue.h"

namespace sdk {

using analytics::Sdk;
using engine::Prefs;

namespace {

// Version 4 (random) in the 36-character hyphenated lower-case form.
std::string NewGuid() {
  std::random_device rd;
  uint8_t b[16];
  for (size_t i = 0; i < sizeof b; i += 4) {
    uint32_t r = rd();
    std::memcpy(b + i, &r, 4);
  }
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
  char out[37];
  std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return out;
}

std::string NumberText(double d) {
  char buf[64];
  if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
    std::snprintf(buf, sizeof buf, "%.0f", d);
  else
    std::snprintf(buf, sizeof buf, "%.14g", d);
  return buf;
}

// Values of no property kind (tables, functions...) as their type and address.
std::string OtherText(const script::StackValue& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s: %p", v.TypeName(), v.Pointer());
  return buf;
}

analytics::Value ValueOf(const script::StackValue& v) {
  using script::ValueKind;
  switch (v.Kind()) {
    case ValueKind::Boolean:
      return v.Boolean();
    case ValueKind::Number:
      return v.Number();
    case ValueKind::String:
      return std::string(v.String());
    case ValueKind::Int64:
      return v.Int64();
    case ValueKind::UInt64: {
      uint64_t u = v.UInt64();
      if (u <= static_cast<uint64_t>(INT64_MAX)) return static_cast<int64_t>(u);
      return std::to_string(u);
    }
    default:
      return OtherText(v);
  }
}

// A table key as property text, from the value ValueOf reads (so 64-bit integers keep every digit).
std::string KeyText(const script::StackValue& key) {
  struct Text {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return NumberText(d); }
    std::string operator()(std::string s) const { return s; }
  };
  return std::visit(Text{}, ValueOf(key));
}

const AnalyticsBridge::Properties kNoProperties;

}  // namespace

void AnalyticsBridge::InitReport(std::string_view taEnable, std::string_view serverUrl, std::string_view appId) {
  ServerUrl = std::string(serverUrl);
  EnableReport = taEnable == "1";
  AppId = std::string(appId);
  if (!EnableReport) return;
  Sdk& sdk = Sdk::Current();
  sdk.Start(*AppId, *ServerUrl);
  sdk.EnableAutoTrack(kAutoTrackMask);
  sdk.EnableAttributionSharing();
  Properties empty;
  TrackEvent("startup", &empty, true);
}

void AnalyticsBridge::TrackEvent(std::string_view eventName, Properties* properties, bool checkFirst) {
  if (!EnableReport) return;
  if (checkFirst && !properties) throw script::NullArgError("properties");
  if (checkFirst) (*properties)[std::string(kIsFirst)] = Prefs::GetString(eventName, "true");
  Sdk::Current().Track(eventName, properties ? *properties : kNoProperties);
  if (checkFirst) Prefs::SetString(eventName, "false");
}

void AnalyticsBridge::LuaTrackEvent(std::string_view eventName, const script::Table& dict, bool checkFirst) {
  if (!EnableReport) return;
  Properties properties = FromTable(dict);
  TrackEvent(eventName, &properties, checkFirst);
}

AnalyticsBridge::Properties AnalyticsBridge::FromTable(const script::Table& dict) {
  if (!dict.IsTable()) throw script::NullArgError("dict");
  Properties out;
  dict.ForEach([&out](const script::StackValue& key, const script::StackValue& value) {
    out.insert_or_assign(KeyText(key), ValueOf(value));
  });
  return out;
}

std::string AnalyticsBridge::GetDistinctId() {
  if (_DistinctId && !_DistinctId->empty()) return *_DistinctId;
  std::string id;
  if (EnableReport) {
    id = Sdk::Current().GetDistinctId();
  } else {
    id = Prefs::GetString(kDistinctIdKey);
    if (id.empty()) {
      id = NewGuid();
      Prefs::SetString(kDistinctIdKey, id);
    }
  }
  _DistinctId = id;
  return id;
}

void AnalyticsBridge::Login(std::string_view account) {
  if (!EnableReport) return;
  Sdk::Current().Login(account);
  Sdk::Current().EnableAttributionSharing();
}

void AnalyticsBridge::Logout() {
  if (EnableReport) Sdk::Current().Logout();
}

void AnalyticsBridge::UserSetEvent(const Properties* properties) {
  if (!EnableReport) return;
  Sdk::Current().UserSet(properties ? *properties : kNoProperties);
}

void AnalyticsBridge::Reset() {
  EnableReport = false;
  ServerUrl.reset();
  AppId.reset();
  _DistinctId.reset();
}

}  // namespace sdk
