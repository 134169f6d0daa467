// A clip that drives an animator: it plays a state when the playhead enters the clip and sets an integer
// parameter every frame while the clip is active.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Animator.h"
#include "platform/timeline/Exposed.h"
#include "platform/timeline/Timeline.h"

namespace skill {

struct AnimatorStateSettings {
  timeline::ExposedReference<engine::Animator> director;
  std::string anim;   // state name; "" plays nothing
  std::string param;  // integer parameter name; "" sets nothing
  int32_t value = 0;
};

class ZVAnimatorState final : public timeline::SelfContainedClip<ZVAnimatorState, AnimatorStateSettings> {
 public:
  ~ZVAnimatorState() override;

  engine::Ref<engine::Animator> animator;

  void OnPlayableCreate(timeline::Playable playable) override;
  void OnBehaviourPlay(timeline::Playable playable, const timeline::FrameData& info) override;
  void ProcessFrame(timeline::Playable playable, const timeline::FrameData& info, engine::Object* playerData) override;

 private:
  // The animator, resolved again while there is none.
  engine::Animator* Animator(timeline::Playable playable);
};

}  // namespace skill
