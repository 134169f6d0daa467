// A clip that hands an event to scripts through a ZVTimelineLinstener: the first time the playhead
// enters the clip in a graph, the listener's handler gets the clip's event and text. Entering again
// (seeking back, pausing and playing) does not fire until the player builds a new graph.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Fields.h"
#include "platform/timeline/Exposed.h"
#include "platform/timeline/Timeline.h"

namespace skill {

class ZVTimelineLinstener;

struct LuaEventSettings {
  // What each event means is the scripts' business.
  enum class LuaEvent : int32_t { NAME = 0, TALK = 1, BLACK = 2 };

  timeline::ExposedReference<ZVTimelineLinstener> director;
  LuaEvent luaEv = LuaEvent::NAME;
  std::string args;
};

class ZVLuaEventPlayable final : public timeline::SelfContainedClip<ZVLuaEventPlayable, LuaEventSettings> {
 public:
  ~ZVLuaEventPlayable() override;

  // Run-time state of a playable.
  engine::Ref<ZVTimelineLinstener> linster;
  bool fire = false;

  void OnPlayableCreate(timeline::Playable playable) override;
  // A handler that raises is logged by the player; the clip stays fired.
  void OnBehaviourPlay(timeline::Playable playable, const timeline::FrameData& info) override;
  void OnPlayableDestroy(timeline::Playable playable) override;
};

}  // namespace skill

namespace engine {
template <>
struct EnumNames<skill::LuaEventSettings::LuaEvent> {
  using E = skill::LuaEventSettings::LuaEvent;
  static constexpr std::pair<const char*, E> values[] = {{"NAME", E::NAME}, {"TALK", E::TALK}, {"BLACK", E::BLACK}};
};
}  // namespace engine
