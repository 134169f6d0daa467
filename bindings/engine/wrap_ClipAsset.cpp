// Script registration of a timeline clip's asset, as DirectorBinding.GetClip hands it out.
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/timeline/Timeline.h"

namespace bindings {

void RegisterClipAsset(script::State& s, const char* name) {
  script::Class<timeline::ClipAsset>(s, "", name).Base<engine::Object>();
}

}  // namespace bindings
