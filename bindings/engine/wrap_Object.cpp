#include "bindings/Bindings.h"
#include "platform/engine/Object.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::Object;

void RegisterObject(script::State& s) {
  script::Class<Object>(s, "", "Object")
      .Prop<&Object::GetName, &Object::SetName>("name")
      .Func<&Object::GetInstanceID>("GetInstanceID")
      .Func<&Object::Destroy>("Destroy")
      .Func<&Object::DestroyImmediate>("DestroyImmediate")
      .Func<&Object::DontDestroyOnLoad>("DontDestroyOnLoad");
}

}  // namespace bindings
