#include "host/DebugScreen.h"

#include <cmath>

#include "platform/engine/Gui.h"
#include "platform/engine/Time.h"

namespace host {

engine::Ref<DebugScreen> DebugScreen::instance;
int64_t DebugScreen::mLastFps = 0;

namespace {

// Milliseconds of the engine's real-time clock (monotonic), through the same tick scale as the rest.
int64_t NowMilliSec() {
  auto ticks = static_cast<int64_t>(std::llround(engine::Time::realtimeSinceStartup() * 1e7));
  return DebugScreen::TickToMilliSec(ticks);
}

}  // namespace

std::string DebugScreen::GetLogObjName() { return instance ? instance->logObjName : std::string(); }

int64_t DebugScreen::TickToMilliSec(int64_t tick) { return tick / 10000; }

void DebugScreen::Start() { instance = this; }

void DebugScreen::Update() {
  ++mFrameCount;
  int64_t now = NowMilliSec();
  if (!mWindowOpen) {
    mWindowOpen = true;
    mLastFrameTime = now;
  }
  int64_t elapsed = now - mLastFrameTime;
  if (elapsed < 1000) return;
  float rate = static_cast<float>(mFrameCount) / (static_cast<float>(elapsed) / 1000.0f);
  mLastFps = static_cast<int64_t>(rate);
  mFrameCount = 0;
  mLastFrameTime = now;
}

void DebugScreen::OnGUI() {
  if (mLastFps >= 26)
    engine::Gui::SetColor({0, 1, 0, 1});
  else if (mLastFps >= 16)
    engine::Gui::SetColor({1, 1, 0, 1});
  else
    engine::Gui::SetColor({1, 0, 0, 1});
  float y = static_cast<float>(engine::Screen::height()) - kLabelBottomGap;
  engine::Gui::DrawLabel({kLabelX, y, kLabelWidth, kLabelHeight}, "fps: " + std::to_string(mLastFps));
}

}  // namespace host
