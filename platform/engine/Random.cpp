#include "platform/engine/Random.h"

#include <chrono>
#include <random>

namespace engine {

namespace {

std::mt19937& Generator() {
  static std::mt19937 g(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return g;
}

// 24 random bits over 2^24 - 1 steps, so that 0 and 1 are both reachable and every step is exact in a float.
constexpr uint32_t kSteps = (1u << 24) - 1;

}  // namespace

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

float Random::value() { return static_cast<float>(Generator()() >> 8) / static_cast<float>(kSteps); }

float Random::Range(float min, float max) {
  float t = value();
  // Written so that t = 1 gives exactly max and t = 0 exactly min.
  return t == 1.0f ? max : min + (max - min) * t;
}

}  // namespace engine
