#include "platform/engine/Screen.h"

#include <algorithm>

#include "platform/engine/Settings.h"

namespace engine {

namespace {
int g_width = 0, g_height = 0;  // 0: from the settings

int FromSetting(const char* key, int fallback) {
  return static_cast<int>(std::clamp<int64_t>(Settings::GetInt(key, fallback), 1, 1 << 16));
}
}  // namespace

int Screen::width() { return g_width > 0 ? g_width : FromSetting("engine.screen_width", 1920); }
int Screen::height() { return g_height > 0 ? g_height : FromSetting("engine.screen_height", 1080); }

void Screen::SetResolution(int width, int height) {
  g_width = std::max(width, 1);
  g_height = std::max(height, 1);
}

void Screen::ResetResolution() { g_width = g_height = 0; }

}  // namespace engine
