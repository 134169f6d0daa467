/*
 * Gives scripts the screen width and height as static properties with no setter, so they are
 * read-only.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/engine/Screen.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::Screen;

void RegisterScreen(script::State& s, const char* name) {
  script::Library<Screen>(s, "", name).StaticProp<&Screen::width>("width").StaticProp<&Screen::height>("height");
}

}  // namespace bindings
