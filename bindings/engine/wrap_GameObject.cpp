#include "bindings/Bindings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::GameObject;

namespace {
GameObject* make() { return GameObject::Create(); }
GameObject* makeNamed(std::string name) { return GameObject::Create(std::move(name)); }
}  // namespace

void RegisterGameObject(script::State& s) {
  script::Class<GameObject>(s, "", "GameObject")
      .Base<engine::Object>()
      .New<&make, &makeNamed>()
      .ReadOnly<&GameObject::transform>("transform")
      .ReadOnly<&GameObject::activeSelf>("activeSelf")
      .ReadOnly<&GameObject::activeInHierarchy>("activeInHierarchy")
      .Func<&GameObject::SetActive>("SetActive")
      .Prop<&GameObject::tag, &GameObject::SetTag>("tag")
      .Func<&GameObject::CompareTag>("CompareTag");
}

}  // namespace bindings
