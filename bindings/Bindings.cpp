#include "bindings/Bindings.h"

namespace bindings {

void RegisterAll(script::State& s) {
  RegisterObject(s);
  RegisterGameObject(s);
  RegisterComponent(s);
  RegisterBehaviour(s);
  RegisterScriptComponent(s);
  RegisterTransform(s);
  RegisterCollider(s);
}

}  // namespace bindings
