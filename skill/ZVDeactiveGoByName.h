// A clip that hides a scene object, found by name or path when the graph starts, while the clip plays.
#pragma once

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/timeline/Timeline.h"

namespace skill {

struct DeactiveGoSettings {
  std::string name;  // scene object name or path (GameObject::Find)
};

class ZVDeactiveGoByName final : public timeline::SelfContainedClip<ZVDeactiveGoByName, DeactiveGoSettings> {
 public:
  ~ZVDeactiveGoByName() override;

  engine::Ref<engine::GameObject> go;

  void OnGraphStart(timeline::Playable playable) override;
  void OnBehaviourPlay(timeline::Playable playable, const timeline::FrameData& info) override;
  void OnBehaviourPause(timeline::Playable playable, const timeline::FrameData& info) override;
};

}  // namespace skill
