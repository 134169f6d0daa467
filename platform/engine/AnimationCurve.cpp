#include "platform/engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/Math.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  const float span = timeEnd - timeStart;
  const float slope = span == 0 ? 0 : (valueEnd - valueStart) / span;
  return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  // A time that is not a number has no place in the order the sort and the search rely on.
  for (const Keyframe& k : keys)
    if (std::isnan(k.time)) throw std::invalid_argument("a curve key needs a time that is a number");
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  keys_ = std::move(keys);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (!(time < keys_.back().time)) return keys_.back().value;
  // The span runs from the last key at or before `time` to the first one after it (so it has a length).
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  const float span = b.time - a.time;
  // The slopes are per unit of time; the Hermite parameter runs 0..1 over the span.
  return Mathf::Hermite(a.value, a.outTangent * span, b.value, b.inTangent * span, (time - a.time) / span);
}

}  // namespace engine
