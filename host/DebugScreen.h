// A frame-rate overlay: counts frames over windows of at least one second and draws the last rate as a
// label, green from 26 frames per second, yellow from 16, red below. Windows are measured on the engine's
// monotonic real-time clock, so a change of the device's wall clock cannot stall or stretch them.
// Also names the scene's log object for scripts. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace host {

class DebugScreen : public engine::ScriptComponent {
 public:
  // The last DebugScreen that ran its first frame; never cleared (a destroyed one reads as none).
  static engine::Ref<DebugScreen> instance;
  // The last measured rate, shared by every DebugScreen; 0 until a window closes.
  static int64_t mLastFps;

  std::string logObjName;  // set by scene data or scripts
  int64_t mFrameCount = 0;     // frames counted in the current window
  int64_t mLastFrameTime = 0;  // start of the current window, in milliseconds (when mWindowOpen)
  bool mWindowOpen = false;

  // logObjName of `instance`, or the empty text when there is none.
  static std::string GetLogObjName();
  // Clock ticks of 100 ns to milliseconds, rounding toward zero.
  static int64_t TickToMilliSec(int64_t tick);

  // Where the label goes: x 150, 30 pixels above the bottom of the screen, 128 x 48 (GUI pixels, origin
  // top left).
  static constexpr float kLabelX = 150, kLabelBottomGap = 30, kLabelWidth = 128, kLabelHeight = 48;

  void Start() override;
  void Update() override;
  void OnGUI() override;
};

}  // namespace host
