// Script registration of UiObject: the base of the UI toolkit's objects (platform/ui/Object.h).
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/ui/Display.h"
#include "platform/ui/Object.h"
#include "platform/ui/Package.h"

namespace bindings {

using ui::Object;

void RegisterUiObject(script::State& s, const char* name) {
  // Assigning x, y, width, height, alpha or visible runs the C++ setter instead of writing the
  // member directly. The parent is read-only: it changes through calls such as RemoveFromParent or
  // a component's AddChild. onTouchEnd cannot be replaced either, but scripts add and remove
  // listeners on the event it returns, with the methods that RegisterUiEvent binds.
  script::Class<Object>(s, "", name)
      .Base<engine::Object>()
      .Prop<&Object::x, &Object::SetX>("x")
      .Prop<&Object::y, &Object::SetY>("y")
      .Prop<&Object::width, &Object::SetWidth>("width")
      .Prop<&Object::height, &Object::SetHeight>("height")
      .Func<&Object::SetXY>("SetXY")
      .Func<&Object::SetSize>("SetSize")
      .Prop<&Object::alpha, &Object::SetAlpha>("alpha")
      .Prop<&Object::visible, &Object::SetVisible>("visible")
      .ReadOnly<&Object::parent>("parent")
      .ReadOnly<&Object::root>("root")
      .ReadOnly<&Object::packageItem>("packageItem")
      .ReadOnly<&Object::displayObject>("displayObject")
      .Func<&Object::MakeFullScreen>("MakeFullScreen")
      .Func<&Object::Center>("Center")
      .Func<&Object::RemoveFromParent>("RemoveFromParent")
      .Func<&Object::Dispose>("Dispose")
      .ReadOnly<&Object::onTouchEnd>("onTouchEnd");
}

}  // namespace bindings
