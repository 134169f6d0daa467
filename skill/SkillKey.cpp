/*
 * Creates the playables of the skill-key track: one mixer for the track and one behaviour for each
 * clip playable. The clip's evType is not passed on to them; SkillHelper reads it from the clip
 * asset.
 */
#include "skill/SkillKey.h"

namespace skill {

void SkillKeyMixerBehaviour::ProcessFrame(timeline::Playable playable, const timeline::FrameData&, engine::Object*) {
  for (int i = 0, n = playable.GetInputCount(); i < n; ++i) {
    [[maybe_unused]] float weight = playable.GetInputWeight(i);
    [[maybe_unused]] auto* input = playable.GetInput(i).GetBehaviour<SkillKeyBehaviour>();
  }
}

SkillKeyTrack::~SkillKeyTrack() = default;

timeline::Playable SkillKeyTrack::CreateTrackMixer(timeline::PlayableGraph& graph, engine::GameObject*, int inputCount) {
  return graph.Create(std::make_shared<SkillKeyMixerBehaviour>(), inputCount);
}

SkillKeyClip::~SkillKeyClip() = default;

timeline::Playable SkillKeyClip::CreatePlayable(timeline::PlayableGraph& graph, engine::GameObject*) {
  // Copies template_, so each playable has its own behaviour object.
  return graph.Create(std::make_shared<SkillKeyBehaviour>(template_));
}

}  // namespace skill
