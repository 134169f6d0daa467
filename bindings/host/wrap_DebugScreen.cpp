#include "bindings/Bindings.h"
#include "host/DebugScreen.h"
#include "platform/script/Binding.h"

namespace bindings {

using host::DebugScreen;

void RegisterDebugScreen(script::State& s) {
  script::Class<DebugScreen>(s, "", "DebugScreen")
      .Base<engine::ScriptComponent>()
      .Func<&DebugScreen::GetLogObjName>("GetLogObjName")
      .Func<&DebugScreen::TickToMilliSec>("TickToMilliSec")
      .StaticField<&DebugScreen::instance>("instance")
      .Field<&DebugScreen::logObjName>("logObjName");
}

}  // namespace bindings
