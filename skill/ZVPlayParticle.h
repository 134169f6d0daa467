// A clip that spawns an effect: each time the playhead enters the clip the catalog instantiates the
// template under `parent` (hidden until the clip's next frame); leaving the clip hands it back. A failed
// instantiation is logged and leaves no instance.
#pragma once

#include <string>

#include "platform/catalog/Operation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/timeline/Exposed.h"
#include "platform/timeline/Timeline.h"

namespace skill {

struct PlayParticleSettings {
  timeline::ExposedReference<engine::Transform> parent;
  std::string effectTemplate;  // catalog address
};

class ZVPlayParticle final : public timeline::SelfContainedClip<ZVPlayParticle, PlayParticleSettings> {
 public:
  ~ZVPlayParticle() override;

  engine::Ref<engine::Transform> root;
  catalog::Handle _handle;
  engine::Ref<engine::GameObject> inst;

  void OnPlayableCreate(timeline::Playable playable) override;
  void OnBehaviourPlay(timeline::Playable playable, const timeline::FrameData& info) override;
  void ProcessFrame(timeline::Playable playable, const timeline::FrameData& info, engine::Object* playerData) override;
  void OnBehaviourPause(timeline::Playable playable, const timeline::FrameData& info) override;
};

}  // namespace skill
