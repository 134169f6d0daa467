/*
 * Each public sender picks a message name and a GestureReceiver handler and passes them to one
 * shared template, which leaves finding and calling the receivers to SendToReceivers.
 */
#include "platform/engine/Gesture.h"

#include "platform/engine/Message.h"

namespace engine {

std::string SwipeGesture::directionName() const {
  switch (direction) {
    case SwipeDirection::Right: return "Right";
    case SwipeDirection::Left: return "Left";
    case SwipeDirection::Up: return "Up";
    case SwipeDirection::Down: return "Down";
    case SwipeDirection::None: break;
  }
  // Reached for None and for a value outside the enumerators, so a name is returned in either
  // case.
  return "None";
}

namespace {

// G is deduced from the gesture and from the handler's parameter, so a handler for another gesture
// type does not compile. The filter accepts whatever receiver it is shown.
template <class G>
void Send(GameObject* target, const char* what, const std::shared_ptr<G>& gesture,
          void (GestureReceiver::*handler)(const std::shared_ptr<G>&)) {
  SendToReceivers<GestureReceiver>(
      target, what, [](GestureReceiver&) { return true; }, [&](GestureReceiver& r) { (r.*handler)(gesture); });
}

}  // namespace

void Gestures::SendSwipe(GameObject* target, const std::shared_ptr<SwipeGesture>& gesture) {
  Send(target, "OnSwipe", gesture, &GestureReceiver::OnSwipe);
}
void Gestures::SendPinch(GameObject* target, const std::shared_ptr<PinchGesture>& gesture) {
  Send(target, "OnPinch", gesture, &GestureReceiver::OnPinch);
}
void Gestures::SendTwist(GameObject* target, const std::shared_ptr<TwistGesture>& gesture) {
  Send(target, "OnTwist", gesture, &GestureReceiver::OnTwist);
}
void Gestures::SendTap(GameObject* target, const std::shared_ptr<TapGesture>& gesture) {
  Send(target, "OnTap", gesture, &GestureReceiver::OnTap);
}
// Shares TapGesture with SendTap, so the compiler cannot catch a mix-up of the two; `taps` is
// neither checked nor set here.
void Gestures::SendDoubleTap(GameObject* target, const std::shared_ptr<TapGesture>& gesture) {
  Send(target, "OnDoubleTap", gesture, &GestureReceiver::OnDoubleTap);
}
void Gestures::SendCustomGesture(GameObject* target, const std::shared_ptr<PointCloudGesture>& gesture) {
  Send(target, "OnCustomGesture", gesture, &GestureReceiver::OnCustomGesture);
}

}  // namespace engine
