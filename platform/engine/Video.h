// A video player as a clock: nothing is decoded headless, but while it plays its time advances by the
// game's frame time (scaled) each frame it is enabled on an active object. Hiding it pauses the clock,
// not the playing state. Main thread only.
#pragma once

#include "platform/engine/Component.h"

namespace engine {

class VideoPlayer final : public ScriptComponent {
 public:
  ~VideoPlayer() override;

  // Seconds into the video.
  double time() const { return time_; }
  // Values below 0 are taken as 0.
  void SetTime(double seconds) { time_ = seconds > 0 ? seconds : 0; }
  bool isPlaying() const { return playing_; }
  void Play() { playing_ = true; }
  void Pause() { playing_ = false; }
  // Pauses and goes back to the start.
  void Stop() {
    playing_ = false;
    time_ = 0;
  }

  void Update() override;

 private:
  double time_ = 0;
  bool playing_ = false;
};

}  // namespace engine
