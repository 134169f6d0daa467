// A stand-in for immediate-mode GUI drawing: nothing is rendered, each label drawn is recorded so that
// hosts and tests can read what a frame showed. Script components draw from OnGUI, which the engine calls
// once per frame after LateUpdate. Positions are GUI pixels, origin at the top left. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Screen.h"

namespace engine {

class Gui {
 public:
  struct Label {
    Rect rect;
    std::string text;
    Color color;
  };

  // The drawing colour; it stays set for the drawing that follows, across frames. White at engine start.
  static Color color();
  static void SetColor(const Color& c);
  static void DrawLabel(const Rect& rect, std::string_view text);
  // The labels drawn in the latest GUI pass (the current one while it runs).
  static std::vector<Label> labels();
};

}  // namespace engine
