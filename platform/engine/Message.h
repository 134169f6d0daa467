// For the engine and the other platform stand-ins: delivery of a message (a gesture, an animation event,
// a pool's spawn) to the components of one scene object that implement the receiver interface R.
#pragma once

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Lifecycle.h"

namespace engine {

// Whether a component takes messages now: enabled on an active object (not a behaviour: its object
// active), and not being destroyed.
inline bool TakesMessages(Component* c) {
  if (Lifecycle::destroying(c)) return false;
  if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
  return c->gameObject()->activeInHierarchy();
}

// Calls `call(R&)` on each receiver for which `accepts(R&)` holds, in component order, each through the
// engine's call guard under the name `what`. Receivers added by an earlier call are not called, destroyed
// ones no longer. Returns how many receivers were called.
template <class R, class Accepts, class F>
int SendToReceivers(GameObject* target, const char* what, Accepts&& accepts, F&& call) {
  if (!target || !target->IsAlive()) return 0;
  std::vector<Ref<Component>> receivers;
  for (Component* c : target->GetComponents<Component>())
    if (dynamic_cast<R*>(c)) receivers.emplace_back(c);
  int called = 0;
  for (auto& ref : receivers) {
    Component* c = ref.Get();
    if (!c || !TakesMessages(c)) continue;
    R* r = dynamic_cast<R*>(c);
    if (!accepts(*r)) continue;
    ++called;
    Lifecycle::Call(c, what, [&] { call(*r); });
  }
  return called;
}

}  // namespace engine
