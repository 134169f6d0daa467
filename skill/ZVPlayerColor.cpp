/*
 * Resolves the renderer once at creation, then blends the colour by the playable's progress on
 * each processed frame.
 */
#include "skill/ZVPlayerColor.h"

#include <algorithm>

namespace skill {

ZVPlayerColor::~ZVPlayerColor() = default;

void ZVPlayerColor::OnPlayableCreate(timeline::Playable playable) {
  renderer = engine::Ref<engine::Renderer>(director.Resolve(playable.GetGraph()->GetResolver()));
  engine::Renderer* r = renderer.Get();
  if (!r) return;
  r->GetPropertyBlock(block);
  initColor = block.GetColor(propertyName);
}

void ZVPlayerColor::ProcessFrame(timeline::Playable playable, const timeline::FrameData&, engine::Object*) {
  engine::Renderer* r = renderer.Get();
  if (!r) return;
  const double length = playable.GetDuration();
  // With a length of 2 and a time of 0.5, t is 0.25, a quarter of the way from `start` to `end`.
  const float t = length > 0 ? static_cast<float>(std::clamp(playable.GetTime() / length, 0.0, 1.0)) : 1.0f;
  // Read afresh each frame, so that other properties set in the block meanwhile are kept.
  r->GetPropertyBlock(block);
  block.SetColor(propertyName, start + (end - start) * t);
  r->SetPropertyBlock(block);
}

}  // namespace skill
