// A stand-in for the pointer (mouse or touch) over colliders: the object whose collider is under the
// pointer, and the one a press began on, told by messages.
//
// Nothing here watches a device. A host (or a test) says which collider the pointer is over and when it
// is pressed and released; the components of the objects concerned that take pointer messages get them,
// in component order, while they are enabled on an active object (Message.h):
//   - moving onto a collider: OnPointerExit to the object it left, then OnPointerEnter to the new one;
//   - a press: OnPointerDown to the object under the pointer (none: nothing), which becomes the pressed one;
//   - a release: OnPointerUp to the pressed object, wherever the pointer is now.
// A collider that is not enabled on an active object, or is destroyed, counts as none. Main thread only.
#pragma once

namespace engine {

class Collider;
class GameObject;

class PointerReceiver {
 public:
  virtual ~PointerReceiver() = default;
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
};

class Pointer {
 public:
  // The collider under the pointer now; null when it is over none.
  static void MoveOver(Collider* collider);
  static void Press();
  static void Release();
  // The object under the pointer, and the one a press is held on; null when none.
  static GameObject* over();
  static GameObject* pressed();
};

}  // namespace engine
