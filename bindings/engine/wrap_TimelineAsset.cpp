// Script registration of TimelineAsset (platform/timeline/Timeline.h): its duration and its output
// tracks, in output order, as a 1-based table.
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/timeline/Timeline.h"

namespace bindings {

using timeline::TimelineAsset;

void RegisterTimelineAsset(script::State& s, const char* name) {
  script::Class<TimelineAsset>(s, "", name)
      .Base<engine::Object>()
      .ReadOnly<&TimelineAsset::duration>("duration")
      .Func<&TimelineAsset::outputTracks>("GetOutputTracks");
}

}  // namespace bindings
