/*
 * Ties the names used in timeline records to the C++ track and clip types and to their settings
 * members. Exposed fields are references that a clip resolves through its graph's resolver when a
 * playable is created or used, while Add binds plain values.
 */
#include "skill/TimelineKinds.h"

#include "platform/timeline/Kinds.h"
#include "skill/SkillKey.h"
#include "skill/SpwanVFX.h"
#include "skill/ZVAnimatorState.h"
#include "skill/ZVDeactiveGoByName.h"
#include "skill/ZVLuaEventPlayable.h"
#include "skill/ZVPlayParticle.h"
#include "skill/ZVPlayerColor.h"

namespace skill {

void DeclareTimelineKinds() {
  using timeline::ClipFields;
  using timeline::ClipKinds;
  // The strings are the names records use: a C++ type or member can be renamed freely, but
  // changing a string breaks the records that use it.
  timeline::TrackKinds::Declare<SkillKeyTrack>("SkillKeyTrack");
  timeline::TrackKinds::Declare<SpwanVFXTrack>("SpwanVFXTrack");
  ClipKinds::Declare<SkillKeyClip>("SkillKeyClip", ClipFields<SkillKeyClip>().Add<&SkillKeyClip::evType>("evType"));
  // preloadTime is not among the fields, so behaviours made from this clip keep their default of
  // 0.3 seconds.
  ClipKinds::Declare<SpwanVFXClip>(
      "SpwanVFXClip",
      ClipFields<SpwanVFXClip>().Exposed<&SpwanVFXClip::parent>("parent").Add<&SpwanVFXClip::vfx>("vfx"));
  // The key "director" names an Animator here, a ZVTimelineLinstener in ZVLuaEventPlayable and a
  // Renderer in ZVPlayerColor.
  ClipKinds::Declare<ZVAnimatorState>("ZVAnimatorState", ClipFields<ZVAnimatorState>()
                                                             .Exposed<&ZVAnimatorState::director>("director")
                                                             .Add<&ZVAnimatorState::anim>("anim")
                                                             .Add<&ZVAnimatorState::param>("param")
                                                             .Add<&ZVAnimatorState::value>("value"));
  // A plain string and not an exposed reference, because the clip looks the object up itself when
  // the graph starts.
  ClipKinds::Declare<ZVDeactiveGoByName>("ZVDeactiveGoByName",
                                         ClipFields<ZVDeactiveGoByName>().Add<&ZVDeactiveGoByName::name>("name"));
  ClipKinds::Declare<ZVLuaEventPlayable>("ZVLuaEventPlayable", ClipFields<ZVLuaEventPlayable>()
                                                                   .Exposed<&ZVLuaEventPlayable::director>("director")
                                                                   .Add<&ZVLuaEventPlayable::luaEv>("luaEv")
                                                                   .Add<&ZVLuaEventPlayable::args>("args"));
  // Here "start" and "end" are colours, not times.
  ClipKinds::Declare<ZVPlayerColor>("ZVPlayerColor", ClipFields<ZVPlayerColor>()
                                                         .Exposed<&ZVPlayerColor::director>("director")
                                                         .Add<&ZVPlayerColor::propertyName>("propertyName")
                                                         .Add<&ZVPlayerColor::start>("start")
                                                         .Add<&ZVPlayerColor::end>("end"));
  ClipKinds::Declare<ZVPlayParticle>("ZVPlayParticle", ClipFields<ZVPlayParticle>()
                                                           .Exposed<&ZVPlayParticle::parent>("parent")
                                                           .Add<&ZVPlayParticle::effectTemplate>("effectTemplate"));
}

}  // namespace skill
