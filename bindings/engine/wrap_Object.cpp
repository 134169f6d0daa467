/*
 * Registers the engine object, the base that Component, Material, Texture and others build on.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/engine/Object.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::Object;

void RegisterObject(script::State& s, const char* name) {
  // Destroy is overloaded, so the casts select each version by its signature; scripts reach both,
  // with or without the extra number, under one name.
  script::Class<Object>(s, "", name)
      .Prop<&Object::GetName, &Object::SetName>("name")
      .Func<&Object::GetInstanceID>("GetInstanceID")
      .Func<static_cast<void (*)(Object*)>(&Object::Destroy), static_cast<void (*)(Object*, double)>(&Object::Destroy)>(
          "Destroy")
      .Func<&Object::DestroyImmediate>("DestroyImmediate")
      .Func<&Object::DontDestroyOnLoad>("DontDestroyOnLoad");
}

}  // namespace bindings
