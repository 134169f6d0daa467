// Animation curves: a value over time through keys, each with its time, value and the slopes in and out
// of it. Between two keys the value follows the cubic Hermite curve from the one to the next with their
// out and in slopes; before the first key and after the last one the end values hold. A curve without
// keys reads 0. Scripts make curves and hand them to components, which keep that same curve (shared, not
// copied). Main thread only.
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key, value per unit of time
  float outTangent = 0;  // slope leaving it
  bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are kept sorted by time (keys of equal time in the given order). A key whose
  // time is NaN throws std::invalid_argument.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // The straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  void SetKeys(std::vector<Keyframe> keys);
  int length() const { return static_cast<int>(keys_.size()); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
