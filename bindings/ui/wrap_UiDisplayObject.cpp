// Script registration of UiDisplayObject: the drawn side of UI objects (platform/ui/Display.h).
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/ui/Display.h"
#include "platform/ui/Object.h"

namespace bindings {

using ui::DisplayObject;

void RegisterUiDisplayObject(script::State& s, const char* name) {
  // Width and height can only be read, and SetSize changes them; position has a setter of its own.
  // The C++ member owner appears to scripts as gOwner, so a search for the script name has to
  // start here.
  script::Class<DisplayObject>(s, "", name)
      .Base<engine::Object>()
      .Prop<&DisplayObject::position, &DisplayObject::SetPosition>("position")
      .ReadOnly<&DisplayObject::width>("width")
      .ReadOnly<&DisplayObject::height>("height")
      .Func<&DisplayObject::SetSize>("SetSize")
      .ReadOnly<&DisplayObject::owner>("gOwner")
      .ReadOnly<&DisplayObject::parent>("parent")
      .Func<&DisplayObject::Dispose>("Dispose");
}

}  // namespace bindings
