#include "host/FingerEventListener.h"

#include "host/ScriptCallbacks.h"
#include "platform/script/Convert.h"

namespace host {

void FingerEventListener::SetCallback(const script::Ref& lua) {
  script::Table table = CallbackTable(lua);
  auto fns = ReadCallbacks(table, kCallbackKeys);
  luaObj = std::move(table);
  script::Function* fields[] = {&swipeCallback, &pinchCallback,  &twistCallback,
                                &tapCallback,   &customCallback, &doubleTapCallback};
  static_assert(std::size(fields) == kCallbackKeys.size());
  for (size_t i = 0; i < fns.size(); ++i) *fields[i] = std::move(fns[i]);
}

void FingerEventListener::OnSwipe(const std::shared_ptr<engine::SwipeGesture>& g) {
  CallWithTable(swipeCallback, luaObj, g);
}
void FingerEventListener::OnPinch(const std::shared_ptr<engine::PinchGesture>& g) {
  CallWithTable(pinchCallback, luaObj, g);
}
void FingerEventListener::OnTwist(const std::shared_ptr<engine::TwistGesture>& g) {
  CallWithTable(twistCallback, luaObj, g);
}
void FingerEventListener::OnTap(const std::shared_ptr<engine::TapGesture>& g) { CallWithTable(tapCallback, luaObj, g); }
void FingerEventListener::OnDoubleTap(const std::shared_ptr<engine::TapGesture>& g) {
  CallWithTable(doubleTapCallback, luaObj, g);
}
void FingerEventListener::OnCustomGesture(const std::shared_ptr<engine::PointCloudGesture>& g) {
  CallWithTable(customCallback, luaObj, g);
}

}  // namespace host
