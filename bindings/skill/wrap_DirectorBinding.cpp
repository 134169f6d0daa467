// Script registration of DirectorBinding: outputs and clip references of a timeline player by name.
#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "skill/DirectorBinding.h"

namespace bindings {

using skill::DirectorBinding;

void RegisterDirectorBinding(script::State& s) {
  // GetClip and GetClips are separate script names, not overloads of one. BRAIN_TRACK_NAME is
  // bound as a static so that scripts can refer to the track name held in C++ instead of repeating
  // its text, which could drift from it.
  script::Class<DirectorBinding>(s, "", "DirectorBinding")
      .Base<engine::ScriptComponent>()
      .Func<&DirectorBinding::SetCameraBrain>("SetCameraBrain")
      .Func<&DirectorBinding::SetTimeLineBind>("SetTimeLineBind")
      .Func<&DirectorBinding::GetClip>("GetClip")
      .Func<&DirectorBinding::GetClips>("GetClips")
      .Func<&DirectorBinding::SetCinemaShotAsset>("SetCinemaShotAsset")
      .Func<&DirectorBinding::SetAnimatorAsset>("SetAnimatorAsset")
      .Func<&DirectorBinding::SetClipData>("SetClipData")
      .StaticField<&DirectorBinding::BRAIN_TRACK_NAME>("BRAIN_TRACK_NAME");
}

}  // namespace bindings
