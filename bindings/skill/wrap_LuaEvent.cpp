// Script registration of ZVLuaEventPlayable.LuaEvent, the event of timeline event clips.
#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "skill/ZVLuaEventPlayable.h"

namespace bindings {

using LuaEvent = skill::ZVLuaEventPlayable::LuaEvent;

void RegisterLuaEvent(script::State& s) {
  script::Enum<LuaEvent>(s, "ZVLuaEventPlayable", "LuaEvent")
      .Value("NAME", LuaEvent::NAME)
      .Value("TALK", LuaEvent::TALK)
      .Value("BLACK", LuaEvent::BLACK);
}

}  // namespace bindings
