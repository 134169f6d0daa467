/*
 * Gives scripts the analytics bridge and the property map that goes with it. A script makes a
 * Properties object, fills it through Set, whose three overloads store a bool, a number or a text,
 * and passes it to a reporting call.
 */
#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "sdk/AnalyticsBridge.h"

namespace bindings {

using sdk::AnalyticsBridge;
using Properties = AnalyticsBridge::Properties;

void RegisterAnalyticsBridge(script::State& s) {
  // TrackEvent and LuaTrackEvent take false for their last argument when a script leaves it out.
  script::Class<AnalyticsBridge>(s, "", "AnalyticsBridge")
      .New<&script::Make<AnalyticsBridge>>()
      .Func<&AnalyticsBridge::InitReport>("InitReport")
      .Func<&AnalyticsBridge::GetDistinctId>("GetDistinctId")
      .Func<&AnalyticsBridge::Login>("Login")
      .Func<&AnalyticsBridge::Logout>("Logout")
      .Func<script::Defaults<&AnalyticsBridge::TrackEvent, false>>("TrackEvent")
      .Func<script::Defaults<&AnalyticsBridge::LuaTrackEvent, false>>("LuaTrackEvent")
      .Func<&AnalyticsBridge::UserSetEvent>("UserSetEvent")
      .StaticField<&AnalyticsBridge::EnableReport>("EnableReport");

  // The host map that TrackEvent and UserSetEvent take.
  script::Class<Properties>(s, "AnalyticsBridge", "Properties")
      .New<&script::Make<Properties>>()
      .Method<&sdk::PropertiesOps::SetBool, &sdk::PropertiesOps::SetNumber, &sdk::PropertiesOps::SetText>("Set");
}

}  // namespace bindings
