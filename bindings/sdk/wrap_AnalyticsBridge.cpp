#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "sdk/AnalyticsBridge.h"

namespace bindings {

using sdk::AnalyticsBridge;
using Properties = AnalyticsBridge::Properties;

namespace {
void TrackEvent2(std::string_view eventName, Properties* properties) {
  AnalyticsBridge::TrackEvent(eventName, properties, false);
}
void TrackEvent3(std::string_view eventName, Properties* properties, bool checkFirst) {
  AnalyticsBridge::TrackEvent(eventName, properties, checkFirst);
}
void LuaTrackEvent2(std::string_view eventName, const script::Table& dict) {
  AnalyticsBridge::LuaTrackEvent(eventName, dict, false);
}
void LuaTrackEvent3(std::string_view eventName, const script::Table& dict, bool checkFirst) {
  AnalyticsBridge::LuaTrackEvent(eventName, dict, checkFirst);
}
}  // namespace

void RegisterAnalyticsBridge(script::State& s) {
  script::Class<AnalyticsBridge>(s, "", "AnalyticsBridge")
      .New<&script::Make<AnalyticsBridge>>()
      .Func<&AnalyticsBridge::InitReport>("InitReport")
      .Func<&AnalyticsBridge::GetDistinctId>("GetDistinctId")
      .Func<&AnalyticsBridge::Login>("Login")
      .Func<&AnalyticsBridge::Logout>("Logout")
      .Func<&TrackEvent2, &TrackEvent3>("TrackEvent")
      .Func<&LuaTrackEvent2, &LuaTrackEvent3>("LuaTrackEvent")
      .Func<&AnalyticsBridge::UserSetEvent>("UserSetEvent")
      .StaticField<&AnalyticsBridge::EnableReport>("EnableReport");

  // The host map that TrackEvent and UserSetEvent take.
  script::Class<Properties>(s, "AnalyticsBridge", "Properties")
      .New<&script::Make<Properties>>()
      .Method<&sdk::PropertiesOps::SetBool, &sdk::PropertiesOps::SetNumber, &sdk::PropertiesOps::SetText>("Set");
}

}  // namespace bindings
