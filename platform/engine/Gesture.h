// A stand-in for the touch gesture recogniser: the gestures it reports and their delivery.
//
// Nothing here watches touches. A recogniser (or a test) builds a gesture and sends it to a scene object
// as a message; every component of that object that receives gestures gets it, in component order, while
// it is enabled on an active object (a component that is not a behaviour: while its object is active).
// An exception thrown by a handler is logged, as for the engine's other calls, and the next receiver still
// gets the gesture. Gestures are shared values, so a receiver may keep one after the call. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Math.h"

namespace engine {

class GameObject;

// What every gesture carries. Positions are screen pixels, origin at the bottom left.
class Gesture {
 public:
  virtual ~Gesture() = default;

  Vector2 position;       // where the gesture is now (where it ended, for gestures reported at their end)
  Vector2 startPosition;  // where it began
  int fingerCount = 1;
  float elapsedTime = 0;  // seconds since it began
};

enum class SwipeDirection { None, Right, Left, Up, Down };

class SwipeGesture : public Gesture {
 public:
  Vector2 move;      // position - startPosition
  float velocity = 0;  // pixels per second over the whole swipe
  SwipeDirection direction = SwipeDirection::None;

  // "Right", "Left", "Up", "Down" or "None".
  std::string directionName() const;
};

class PinchGesture : public Gesture {
 public:
  float delta = 0;  // change of the distance between the fingers since the last report; > 0 spreads
  float gap = 0;    // distance between the fingers now
};

class TwistGesture : public Gesture {
 public:
  float deltaRotation = 0;  // degrees turned since the last report, counter-clockwise positive
  float totalRotation = 0;  // degrees turned since it began
};

class TapGesture : public Gesture {
 public:
  int taps = 1;  // 2 for a double tap
};

// A shape drawn with one finger, matched against the recogniser's templates.
class PointCloudGesture : public Gesture {
 public:
  std::string templateName;  // the best-matching template; empty when none matched
  float matchScore = 0;      // 0..1, 1 for a perfect match
  float matchDistance = 0;   // the matcher's raw distance to that template
};

// Implemented by components that take gesture messages; each handler does nothing by default.
class GestureReceiver {
 public:
  virtual ~GestureReceiver() = default;
  virtual void OnSwipe(const std::shared_ptr<SwipeGesture>& gesture) {}
  virtual void OnPinch(const std::shared_ptr<PinchGesture>& gesture) {}
  virtual void OnTwist(const std::shared_ptr<TwistGesture>& gesture) {}
  virtual void OnTap(const std::shared_ptr<TapGesture>& gesture) {}
  virtual void OnDoubleTap(const std::shared_ptr<TapGesture>& gesture) {}
  virtual void OnCustomGesture(const std::shared_ptr<PointCloudGesture>& gesture) {}
};

// Sends one recognised gesture to the receivers on `target` (none, or a destroyed object: nothing).
class Gestures {
 public:
  static void SendSwipe(GameObject* target, const std::shared_ptr<SwipeGesture>& gesture);
  static void SendPinch(GameObject* target, const std::shared_ptr<PinchGesture>& gesture);
  static void SendTwist(GameObject* target, const std::shared_ptr<TwistGesture>& gesture);
  static void SendTap(GameObject* target, const std::shared_ptr<TapGesture>& gesture);
  static void SendDoubleTap(GameObject* target, const std::shared_ptr<TapGesture>& gesture);
  static void SendCustomGesture(GameObject* target, const std::shared_ptr<PointCloudGesture>& gesture);
};

}  // namespace engine
