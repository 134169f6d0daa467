// The running engine's clock, in seconds. Without a running engine every value reads 0 (the time scale 1,
// the fixed step its default). Main thread only.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  // Scaled frame time; inside a fixed step, the fixed step.
  static double deltaTime();
  // Frame time unaffected by the time scale.
  static double unscaledDeltaTime();
  static double fixedDeltaTime();
  // Scaled time since the engine started, as of this frame's start.
  static double time();
  static double unscaledTime();
  // Real time since the engine started, read now.
  static double realtimeSinceStartup();
  // Frames begun since the engine started: 1 during the first frame.
  static int64_t frameCount();
  static double timeScale();

  // Negative values are taken as 0.
  static void SetTimeScale(double scale);
  // Values at or below 0 stop the fixed steps.
  static void SetFixedDeltaTime(double seconds);

  static constexpr double kDefaultFixedDeltaTime = 0.02;
};

}  // namespace engine
