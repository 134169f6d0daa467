// The engine's one shared random generator (a 32-bit Mersenne twister). Seeded from the clock at start;
// InitState makes its sequence repeatable. Main thread only.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  // A float in [min, max], both ends included (min and max may come in either order).
  static float Range(float min, float max);
  // A float in [0, 1], both ends included.
  static float value();
};

}  // namespace engine
