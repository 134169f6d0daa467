#include "host/LuaAnimCallback.h"

#include "host/ScriptCallbacks.h"

namespace host {

void LuaAnimCallback::SetCallback(const script::Ref& lua) {
  script::Table table = CallbackTable(lua);
  script::Function keyframe = CallbackOf(table, "KeyframeEvent");
  luaObj = std::move(table);
  keyframeCallback = std::move(keyframe);
}

void LuaAnimCallback::OnKeyframeEvent(int idx) { CallWithTable(keyframeCallback, luaObj, idx); }

bool LuaAnimCallback::HandlesAnimationEvent(std::string_view functionName) const {
  return functionName == "OnKeyframeEvent";
}

void LuaAnimCallback::OnAnimationEvent(const engine::AnimationEvent& event) { OnKeyframeEvent(event.intParameter); }

}  // namespace host
