/*
 * Keeps one process-wide record of the object under the pointer and the object being pressed, and
 * sends messages when they change. MoveOver sets the first, Press copies it into the second, and
 * Release clears the second, so a press relies on an earlier MoveOver.
 */
#include "platform/engine/Pointer.h"

#include "platform/engine/Message.h"
#include "platform/engine/Physics.h"

namespace engine {

namespace {

struct PointerState {
  Ref<GameObject> over;
  Ref<GameObject> pressed;
};

PointerState& State() {
  static PointerState s;
  return s;
}

void Send(GameObject* target, const char* what, void (PointerReceiver::*handler)()) {
  SendToReceivers<PointerReceiver>(
      target, what, [](PointerReceiver&) { return true; }, [&](PointerReceiver& r) { (r.*handler)(); });
}

}  // namespace

void Pointer::MoveOver(Collider* collider) {
  GameObject* now = collider && collider->isActiveAndEnabled() ? collider->gameObject() : nullptr;
  PointerState& s = State();
  GameObject* before = s.over.Get();
  // Objects are compared, not colliders, so moving between two colliders of one object sends
  // nothing.
  if (now == before) return;
  // Updated before the messages go out, so a handler that asks over() already sees the new object.
  s.over = Ref<GameObject>(now);
  Send(before, "OnPointerExit", &PointerReceiver::OnPointerExit);
  Send(now, "OnPointerEnter", &PointerReceiver::OnPointerEnter);
}

void Pointer::Press() {
  PointerState& s = State();
  s.pressed = s.over;
  Send(s.pressed.Get(), "OnPointerDown", &PointerReceiver::OnPointerDown);
}

void Pointer::Release() {
  PointerState& s = State();
  GameObject* target = s.pressed.Get();
  // Cleared before the message, so pressed() is null inside OnPointerUp.
  s.pressed = nullptr;
  Send(target, "OnPointerUp", &PointerReceiver::OnPointerUp);
}

GameObject* Pointer::over() { return State().over.Get(); }
GameObject* Pointer::pressed() { return State().pressed.Get(); }

}  // namespace engine
