// The component through which timeline event clips (ZVLuaEventPlayable) reach scripts: its handler gets
// the event and its text, on the main thread, inside the timeline's evaluation.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "skill/ZVLuaEventPlayable.h"

namespace skill {

class ZVTimelineLinstener final : public engine::ScriptComponent {
 public:
  using LuaEvent = ZVLuaEventPlayable::LuaEvent;
  using VoidDelegate = std::function<void(LuaEvent ev, std::string args)>;

  ~ZVTimelineLinstener() override;

  // Empty by default; cleared when the component is destroyed.
  VoidDelegate linstener;

  // Calls the handler when there is one; what it throws goes to the caller.
  void OnTimelineEvent(LuaEvent ev, std::string args);

  void OnDestroy() override { linstener = nullptr; }
};

}  // namespace skill
