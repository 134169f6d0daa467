// Script registration of UiImageDisplay: an image display object (platform/ui/Display.h), what scripts
// hand to GuiRenderImage as background images.
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/ui/Display.h"

namespace bindings {

void RegisterUiImageDisplay(script::State& s, const char* name) {
  script::Class<ui::ImageDisplay>(s, "", name).Base<ui::DisplayObject>();
}

}  // namespace bindings
