// A clip that tints a renderer: through the clip, the colour property goes from `start` to `end` in the
// renderer's property block (read-modify-apply); the last colour written stays after the clip.
#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/timeline/Exposed.h"
#include "platform/timeline/Timeline.h"

namespace skill {

struct PlayerColorSettings {
  timeline::ExposedReference<engine::Renderer> director;
  std::string propertyName;
  engine::Color start;
  engine::Color end;
};

class ZVPlayerColor final : public timeline::SelfContainedClip<ZVPlayerColor, PlayerColorSettings> {
 public:
  ~ZVPlayerColor() override;

  engine::Ref<engine::Renderer> renderer;
  engine::MaterialPropertyBlock block;
  engine::Color initColor;

  void OnPlayableCreate(timeline::Playable playable) override;
  // A clip of no length is at its end at once.
  void ProcessFrame(timeline::Playable playable, const timeline::FrameData& info, engine::Object* playerData) override;
};

}  // namespace skill
