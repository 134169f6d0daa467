// The size of the screen the game draws to, in pixels. Headless, it comes from the settings
// keys::kScreenWidth and kScreenHeight until SetResolution chooses one.
// Main thread only.
#pragma once

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  // Values below 1 are taken as 1.
  static void SetResolution(int width, int height);
  // Back to the settings' size.
  static void ResetResolution();
};

}  // namespace engine
