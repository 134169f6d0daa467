// Script registration of PlayableDirector: the timeline player (platform/timeline/PlayableDirector.h).
// Outputs are bound by their track (TimelineAsset:GetOutputTracks), clip references by exposed name.
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/timeline/PlayableDirector.h"

namespace bindings {

using timeline::PlayableDirector;

// This binding adds no logic of its own: each script call goes straight to the player's method. A
// script can assign time but only read duration. Evaluate and RebuildGraph are calls of their own
// next to the playback controls.
void RegisterPlayableDirector(script::State& s, const char* name) {
  // The base is ScriptComponent, itself a Behaviour, so a director also has enabled, gameObject
  // and GetComponent. Reference values have a call to clear them, while generic bindings have just
  // the set and get pair.
  script::Class<PlayableDirector>(s, "", name)
      .Base<engine::ScriptComponent>()
      .Prop<&PlayableDirector::playableAsset, &PlayableDirector::SetPlayableAsset>("playableAsset")
      .Prop<&PlayableDirector::time, &PlayableDirector::SetTime>("time")
      .ReadOnly<&PlayableDirector::duration>("duration")
      .Func<&PlayableDirector::Play>("Play")
      .Func<&PlayableDirector::Pause>("Pause")
      .Func<&PlayableDirector::Resume>("Resume")
      .Func<&PlayableDirector::Stop>("Stop")
      .Func<&PlayableDirector::Evaluate>("Evaluate")
      .Func<&PlayableDirector::RebuildGraph>("RebuildGraph")
      .Func<&PlayableDirector::SetGenericBinding>("SetGenericBinding")
      .Func<&PlayableDirector::GetGenericBinding>("GetGenericBinding")
      .Func<&PlayableDirector::SetReferenceValue>("SetReferenceValue")
      .Func<&PlayableDirector::GetReferenceValue>("GetReferenceValue")
      .Func<&PlayableDirector::ClearReferenceValue>("ClearReferenceValue");
}

}  // namespace bindings
