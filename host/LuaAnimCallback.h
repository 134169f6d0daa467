// Forwards the keyframe events of animation clips to one function of a script table: a clip's event
// naming "OnKeyframeEvent" with an integer parameter calls the table's "KeyframeEvent"(table, idx).
// Scripts cannot reach it; the table comes from host code. Main thread only.
#pragma once

#include <string_view>

#include "platform/engine/AnimationEvent.h"
#include "platform/engine/Component.h"
#include "platform/script/Ref.h"

namespace host {

class LuaAnimCallback : public engine::ScriptComponent, public engine::AnimationEventReceiver {
 public:
  script::Table luaObj;
  script::Function keyframeCallback;

  // Binds `lua` and caches its "KeyframeEvent"; the checks and the nil rule are LuaBehaviour's.
  virtual void SetCallback(const script::Ref& lua);
  // Calls keyframeCallback(table, idx) when it is present; a script error is thrown as script::Error.
  virtual void OnKeyframeEvent(int idx);

 private:
  bool HandlesAnimationEvent(std::string_view functionName) const override;
  void OnAnimationEvent(const engine::AnimationEvent& event) override;
};

}  // namespace host
