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

template <class G>
void FingerEventListener::Forward(const script::Function& f, const std::shared_ptr<G>& gesture) const {
  if (!f) return;
  script::Function fn = f;
  script::Table self = luaObj;
  fn.Call(self, gesture);
}

void FingerEventListener::OnSwipe(const std::shared_ptr<engine::SwipeGesture>& g) { Forward(swipeCallback, g); }
void FingerEventListener::OnPinch(const std::shared_ptr<engine::PinchGesture>& g) { Forward(pinchCallback, g); }
void FingerEventListener::OnTwist(const std::shared_ptr<engine::TwistGesture>& g) { Forward(twistCallback, g); }
void FingerEventListener::OnTap(const std::shared_ptr<engine::TapGesture>& g) { Forward(tapCallback, g); }
void FingerEventListener::OnDoubleTap(const std::shared_ptr<engine::TapGesture>& g) { Forward(doubleTapCallback, g); }
void FingerEventListener::OnCustomGesture(const std::shared_ptr<engine::PointCloudGesture>& g) {
  Forward(customCallback, g);
}

}  // namespace host
