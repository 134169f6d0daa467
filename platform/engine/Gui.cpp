/*
 * Keeps GUI state in the current Engine; without one, the colour reads as white, there are no
 * labels, and setting or drawing does nothing.
 */
#include "platform/engine/Gui.h"

#include "platform/engine/Engine.h"

namespace engine {

Color Gui::color() {
  Engine* e = Engine::Current();
  return e ? e->gui_color_ : Color{1, 1, 1, 1};
}

void Gui::SetColor(const Color& c) {
  if (Engine* e = Engine::Current()) e->gui_color_ = c;
}

void Gui::DrawLabel(const Rect& rect, std::string_view text, const GuiStyle& style) {
  Engine* e = Engine::Current();
  if (!e) return;
  const Color& g = e->gui_color_;
  const Color& t = style.textColor;
  // The tint is fixed at this moment: alpha 0.5 on both sides records 0.25, whatever SetColor does
  // later.
  e->gui_labels_.push_back({rect, std::string(text), {g.r * t.r, g.g * t.g, g.b * t.b, g.a * t.a}, style.fontSize});
}

std::vector<Gui::Label> Gui::labels() {
  Engine* e = Engine::Current();
  return e ? e->gui_labels_ : std::vector<Label>{};
}

}  // namespace engine
