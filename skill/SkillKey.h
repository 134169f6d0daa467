// The skill-key set: markers of attack and cast moments for the designer tool. Nothing happens at run
// time beyond making the playables.
#pragma once

#include <cstdint>

#include "platform/engine/Fields.h"
#include "platform/timeline/Timeline.h"

namespace skill {

enum class EvType : int32_t { ATK = 0, CAST = 1 };

class SkillKeyBehaviour : public timeline::PlayableBehaviour {};

// Reads every input's weight and behaviour each frame and does nothing with them.
class SkillKeyMixerBehaviour final : public timeline::PlayableBehaviour {
 public:
  void ProcessFrame(timeline::Playable playable, const timeline::FrameData& info, engine::Object* playerData) override;
};

class SkillKeyTrack final : public timeline::TrackAsset {
 public:
  SkillKeyTrack() { SetName("Skill Key Track"); }
  ~SkillKeyTrack() override;
  timeline::Playable CreateTrackMixer(timeline::PlayableGraph& graph, engine::GameObject* owner,
                                      int inputCount) override;
};

class SkillKeyClip final : public timeline::ClipAsset {
 public:
  ~SkillKeyClip() override;
  EvType evType = EvType::ATK;
  // The behaviour each playable copies ("template" to the designer tool).
  SkillKeyBehaviour template_;
  timeline::Playable CreatePlayable(timeline::PlayableGraph& graph, engine::GameObject* owner) override;
};

}  // namespace skill

namespace engine {
template <>
struct EnumNames<skill::EvType> {
  static constexpr std::pair<const char*, skill::EvType> values[] = {{"ATK", skill::EvType::ATK},
                                                                     {"CAST", skill::EvType::CAST}};
};
}  // namespace engine
