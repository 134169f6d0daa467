/*
 * Resolves the listener at creation and passes it the clip's event, with `fire` as the
 * once-per-playable guard.
 */
#include "skill/ZVLuaEventPlayable.h"

#include "skill/ZVTimelineLinstener.h"

namespace skill {

ZVLuaEventPlayable::~ZVLuaEventPlayable() = default;

void ZVLuaEventPlayable::OnPlayableCreate(timeline::Playable playable) {
  linster = engine::Ref<ZVTimelineLinstener>(director.Resolve(playable.GetGraph()->GetResolver()));
  fire = false;
}

void ZVLuaEventPlayable::OnBehaviourPlay(timeline::Playable, const timeline::FrameData&) {
  ZVTimelineLinstener* l = linster.Get();
  if (!l || fire) return;
  // Set before the call, so that a handler that throws does not get the event again.
  fire = true;
  l->OnTimelineEvent(luaEv, args);
}

void ZVLuaEventPlayable::OnPlayableDestroy(timeline::Playable) { fire = false; }

}  // namespace skill
