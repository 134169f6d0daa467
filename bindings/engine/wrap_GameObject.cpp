/*
 * Exposes game objects to scripts: creating and finding them, switching them active, and adding or
 * looking up components by name. The component calls bind the shared helpers directly, and the
 * component binding forwards its own lookups to the same ones.
 */
#include "bindings/engine/ComponentAccess.h"
#include "bindings/engine/EngineTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::GameObject;

namespace {
GameObject* make() { return GameObject::Create(); }
// Takes the name by value so that it can be moved into Create instead of copied.
GameObject* makeNamed(std::string name) { return GameObject::Create(std::move(name)); }
}  // namespace

void RegisterGameObject(script::State& s, const char* name) {
  // New lists both factories, so a script can construct with or without a name.
  script::Class<GameObject>(s, "", name)
      .Base<engine::Object>()
      .New<&make, &makeNamed>()
      .Func<&GameObject::Find>("Find")
      .ReadOnly<&GameObject::transform>("transform")
      .ReadOnly<&GameObject::activeSelf>("activeSelf")
      .ReadOnly<&GameObject::activeInHierarchy>("activeInHierarchy")
      .Func<&GameObject::SetActive>("SetActive")
      .Prop<&GameObject::tag, &GameObject::SetTag>("tag")
      .Func<&GameObject::CompareTag>("CompareTag")
      .Prop<&GameObject::layer, &GameObject::SetLayer>("layer")
      .Method<&AddComponentByName>("AddComponent")
      .Method<&GetComponentByName>("GetComponent")
      .Method<script::Defaults<&GetComponentInChildrenByName, false>>("GetComponentInChildren");
}

}  // namespace bindings
