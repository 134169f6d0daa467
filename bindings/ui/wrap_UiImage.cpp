// Script registration of UiImage: a UI object showing an image item (platform/ui/Object.h).
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/ui/Object.h"

namespace bindings {

using ui::Image;

void RegisterUiImage(script::State& s, const char* name) {
  script::Class<Image>(s, "", name).Base<ui::Object>().Prop<&Image::fillAmount, &Image::SetFillAmount>("fillAmount");
}

}  // namespace bindings
