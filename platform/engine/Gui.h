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

// How a label is drawn: its text colour (tinted by the drawing colour) and font size (0: the default
// size). Labels have no background.
struct GuiStyle {
  Color textColor = Color::white();
  int fontSize = 0;
};

class Gui {
 public:
  struct Label {
    Rect rect;
    std::string text;
    Color color;  // the style's text colour times the drawing colour, channel by channel
    int fontSize = 0;
  };

  // The drawing colour; it stays set for the drawing that follows, across frames. White at engine start.
  static Color color();
  static void SetColor(const Color& c);
  static void DrawLabel(const Rect& rect, std::string_view text, const GuiStyle& style = {});
  // The labels drawn in the latest GUI pass (the current one while it runs).
  static std::vector<Label> labels();
};

}  // namespace engine
