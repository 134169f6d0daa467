// Script registration of UiEvent: an event of a UI object (platform/ui/Object.h). Scripts add listener
// functions, which get the object, take them away again, and fire the event.
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/ui/Object.h"

namespace bindings {

using ui::EventListener;

namespace {
void add(EventListener& e, script::NotNil<EventListener::Callback, "listener"> fn) { e.Add(*fn); }
void remove(EventListener& e, EventListener::Callback fn) {
  e.RemoveIf([&](const EventListener::Callback& c) { return script::SameScriptValue(c, fn); });
}
}  // namespace

void RegisterUiEvent(script::State& s, const char* name) {
  script::Class<EventListener>(s, "", name)
      .Method<&add>("Add")
      .Method<&remove>("Remove")
      .Func<&EventListener::Call>("Call");
}

}  // namespace bindings
