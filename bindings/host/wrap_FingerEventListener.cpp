#include "bindings/Bindings.h"
#include "host/FingerEventListener.h"
#include "platform/script/Binding.h"

namespace bindings {

using host::FingerEventListener;

void RegisterFingerEventListener(script::State& s) {
  script::Class<FingerEventListener>(s, "", "FingerEventListener")
      .Base<engine::ScriptComponent>()
      .Func<&FingerEventListener::SetCallback>("SetCallback")
      .Field<&FingerEventListener::luaObj>("luaObj");
}

}  // namespace bindings
