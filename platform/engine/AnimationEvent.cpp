/*
 * Delivers an event by handing SendToReceivers a filter on the function name and the handler call,
 * and logs an error when no receiver was called.
 */
#include "platform/engine/AnimationEvent.h"

#include "platform/engine/Log.h"
#include "platform/engine/Message.h"

namespace engine {

int AnimationEvents::Fire(GameObject* target, const AnimationEvent& event) {
  // A null or dead target returns 0 before the error below can be logged.
  if (!target || !target->IsAlive()) return 0;
  int called = SendToReceivers<AnimationEventReceiver>(
      target, event.functionName.c_str(),
      [&](AnimationEventReceiver& r) { return r.HandlesAnimationEvent(event.functionName); },
      [&](AnimationEventReceiver& r) { r.OnAnimationEvent(event); });
  if (called == 0)
    Log::Error("animation event \"" + event.functionName + "\" on \"" + target->GetName() + "\" has no receiver");
  return called;
}

}  // namespace engine
