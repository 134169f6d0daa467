/*
 * Registers timeline tracks for scripts, which can read whether a track is muted but cannot change
 * it.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/timeline/Timeline.h"

namespace bindings {

using timeline::TrackAsset;

void RegisterTrackAsset(script::State& s, const char* name) {
  script::Class<TrackAsset>(s, "", name).Base<engine::Object>().ReadOnly<&TrackAsset::muted>("muted");
}

}  // namespace bindings
