/*
 * Gives the size held in two statics once SetResolution has filled them, and until then reads the
 * settings afresh at each call.
 */
#include "platform/engine/Screen.h"

#include <algorithm>

#include "platform/engine/SettingsKeys.h"

namespace engine {

namespace {
int g_width = 0, g_height = 0;  // 0: from the settings
}  // namespace

int Screen::width() { return g_width > 0 ? g_width : static_cast<int>(Settings::Get(keys::kScreenWidth)); }
int Screen::height() { return g_height > 0 ? g_height : static_cast<int>(Settings::Get(keys::kScreenHeight)); }

// The floor of 1 keeps a chosen size apart from 0.
void Screen::SetResolution(int width, int height) {
  g_width = std::max(width, 1);
  g_height = std::max(height, 1);
}

void Screen::ResetResolution() { g_width = g_height = 0; }

}  // namespace engine
