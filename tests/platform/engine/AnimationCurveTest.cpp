// Animation curves: held ends, Hermite spans with the keys' slopes, keys sorted by time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/engine/AnimationCurve.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

// A key reads as time, value and two slopes. Between two keys the curve is a Hermite span over s,
// the share of the span that has passed. At 0.5 the falling side of fade has s = (0.5 - 0.25) /
// 0.75 = 1/3, so the value is 1 - (3/9 - 2/27), about 0.741.
TEST(AnimationCurveTest, EvaluatesThroughItsKeys) {
  const AnimationCurve fade({{0, 0, 0, 0}, {0.25f, 1, 0, 0}, {1, 0, 0, 0}});
  const AnimationCurve sloped({{0, 0, 1, 1}, {1, 1, 1, 1}});   // slopes of a straight line
  const AnimationCurve flat({{0, 0, 0, 0}, {1, 1, 0, 0}});     // the same ends with flat slopes
  const AnimationCurve unsorted({{1, 3, 0, 0}, {0, 1, 0, 0}});  // reads as (0, 1) -> (1, 3)
  const AnimationCurve none;
  const AnimationCurve single({{0.5f, 7, 2, 2}});
  const AnimationCurve line = AnimationCurve::Linear(0, 2, 4, 10);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    // A reference, so the curves have to be named locals that live as long as the table.
    const AnimationCurve& curve;
    float time;
    float value;
  };
  const Case cases[] = {
      {"fade before the first key", fade, -1, 0},
      {"fade at 0", fade, 0, 0},
      {"fade half way up", fade, 0.125f, 0.5f},
      {"fade at its peak", fade, 0.25f, 1},
      {"fade a third of the way down", fade, 0.5f, 1 - (3.0f / 9 - 2.0f / 27)},
      {"fade at 1", fade, 1, 0},
      {"fade after the last key", fade, 5, 0},
      {"slopes of a line give the line", sloped, 0.25f, 0.25f},
      {"flat slopes ease", flat, 0.25f, 3 * 0.0625f - 2 * 0.015625f},
      {"keys are sorted by time", unsorted, 0.5f, 2},
      {"no keys read 0", none, 3, 0},
      {"one key holds everywhere", single, -4, 7},
      {"one key holds after it too", single, 4, 7},
      {"linear", line, 1, 4},
      {"linear holds its end", line, 9, 10},
      {"a NaN time reads the first key", fade, nan, 0},
  };
  // A NaN result fails here as well, since no difference with NaN is within the tolerance.
  for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-5f) << c.name;

  EXPECT_EQ(unsorted.keys().front(), (Keyframe{0, 1, 0, 0}));
  EXPECT_EQ(fade.length(), 3);
}

TEST(AnimationCurveTest, AKeyTimeThatIsNotANumberIsRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN compares false with every number, so such a key has no place in an order by time.
  EXPECT_THROW(AnimationCurve({{0, 0, 0, 0}, {nan, 1, 0, 0}, {1, 0, 0, 0}}), std::invalid_argument);
  AnimationCurve curve({{0, 1, 0, 0}});
  EXPECT_THROW(curve.SetKeys({{nan, 2, 0, 0}}), std::invalid_argument);
  // The refused call must leave nothing half done: the old key with value 1 is still there, not
  // the new one with 2.
  EXPECT_EQ(curve.keys(), (std::vector<Keyframe>{{0, 1, 0, 0}})) << "the keys it had are kept";
}

}  // namespace
