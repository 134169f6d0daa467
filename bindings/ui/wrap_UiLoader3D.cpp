// Script registration of UiLoader3D: a UI object showing a 3D scene object or a 2D skeleton
// (platform/ui/Controls.h).
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/ui/Controls.h"

namespace bindings {

using ui::Loader3D;

void RegisterUiLoader3D(script::State& s, const char* name) {
  script::Class<Loader3D>(s, "", name)
      .Base<ui::Object>()
      .ReadOnly<&Loader3D::wrapTarget>("wrapTarget")
      .ReadOnly<&Loader3D::skeleton>("skeleton");
}

}  // namespace bindings
