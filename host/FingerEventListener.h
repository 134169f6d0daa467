// Forwards recognised touch gestures sent to its scene object (engine/Gesture.h) to functions of a script
// table, each called with the table and the gesture:
//   swipe -> "OnSwipe", pinch -> "OnPinch", twist -> "OnTwist", tap -> "OnTap", double tap ->
//   "OnDoubleTap", drawn shape -> "OnCustomGes".
// Which gestures reach it is the recogniser's configuration. It sets no "go" field and keeps its table
// until it is rebound. Main thread only.
#pragma once

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Gesture.h"
#include "platform/script/Ref.h"

namespace host {

class FingerEventListener : public engine::ScriptComponent, public engine::GestureReceiver {
 public:
  // The keys SetCallback caches, in the order of the fields below.
  static constexpr std::array<const char*, 6> kCallbackKeys = {"OnSwipe", "OnPinch",     "OnTwist",
                                                               "OnTap",   "OnCustomGes", "OnDoubleTap"};

  script::Table luaObj;
  script::Function swipeCallback;
  script::Function pinchCallback;
  script::Function twistCallback;
  script::Function tapCallback;
  script::Function customCallback;
  script::Function doubleTapCallback;

  // Binds `lua` and caches the six keys; the checks, the all-or-none rule and the nil rule are
  // LuaBehaviour's.
  virtual void SetCallback(const script::Ref& lua);

 private:
  void OnSwipe(const std::shared_ptr<engine::SwipeGesture>& gesture) override;
  void OnPinch(const std::shared_ptr<engine::PinchGesture>& gesture) override;
  void OnTwist(const std::shared_ptr<engine::TwistGesture>& gesture) override;
  void OnTap(const std::shared_ptr<engine::TapGesture>& gesture) override;
  void OnDoubleTap(const std::shared_ptr<engine::TapGesture>& gesture) override;
  void OnCustomGesture(const std::shared_ptr<engine::PointCloudGesture>& gesture) override;
};

}  // namespace host
