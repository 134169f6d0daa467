// The skill subsystem's track and clip kinds, as timeline records name them (platform/catalog/TIMELINE.md).
#pragma once

namespace skill {

// Declares "SkillKeyTrack", "SpwanVFXTrack" and the clip kinds "SkillKeyClip", "SpwanVFXClip",
// "ZVAnimatorState", "ZVDeactiveGoByName", "ZVLuaEventPlayable", "ZVPlayerColor" and "ZVPlayParticle"
// with their fields; the program calls it once at start-up (see platform/timeline/Kinds.h).
void DeclareTimelineKinds();

}  // namespace skill
