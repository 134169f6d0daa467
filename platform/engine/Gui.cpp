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

void Gui::DrawLabel(const Rect& rect, std::string_view text) {
  if (Engine* e = Engine::Current()) e->gui_labels_.push_back({rect, std::string(text), e->gui_color_});
}

std::vector<Gui::Label> Gui::labels() {
  Engine* e = Engine::Current();
  return e ? e->gui_labels_ : std::vector<Label>{};
}

}  // namespace engine
