#include "platform/engine/GameObject.h"

#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Physics.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene) : scene_(scene) {
  SetName(std::move(name));
  auto t = std::unique_ptr<Transform>(new Transform());
  t->game_object_ = this;
  t->awoken_ = true;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  for (auto& c : components_) c->MarkDestroyed();
  MarkDestroyed();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Engine* engine = Engine::Current();
  if (!engine) throw std::logic_error("no engine is running: cannot create scene object \"" + name + "\"");
  if (parent && parent->gameObject()->destroying_)
    throw std::logic_error("cannot create \"" + name + "\" under a scene object that is being destroyed");
  Scene& scene = engine->scene();
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), &scene));
  GameObject* go = owned.get();
  scene.objects_.push_back(std::move(owned));
  if (parent) {
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
  } else {
    scene.roots_.push_back(go);
  }
  return go;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  Engine* engine = Engine::Current();
  if (!engine || nameOrPath.empty()) return nullptr;
  const bool rooted = nameOrPath.front() == '/';
  if (rooted) nameOrPath.remove_prefix(1);
  const size_t slash = nameOrPath.find('/');
  const std::string_view first = nameOrPath.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
  GameObject* found = nullptr;
  for (GameObject* root : engine->scene().roots_) {
    auto match = [&](const GameObject& go) {
      if (go.GetName() != first) return true;
      GameObject* at = const_cast<GameObject*>(&go);
      if (!rest.empty()) {
        Transform* t = go.transform_->Find(rest);
        at = t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
      }
      found = at;
      return found == nullptr;
    };
    if (rooted) {
      if (root->activeSelf()) match(*root);
    } else {
      root->Walk(false, match);
    }
    if (found) return found;
  }
  return nullptr;
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent_)
    if (!t->gameObject()->active_self_) return false;
  return true;
}

void GameObject::SetLayer(int layer) {
  LayerMask::Check(layer);
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  Lifecycle::RefreshTree(this);
}

void GameObject::Attach(std::unique_ptr<Component> c, const std::function<void(Component&)>& init) {
  if (destroying_)
    throw std::logic_error("cannot add a component to \"" + GetName() + "\": it is being destroyed");
  Component* raw = c.get();
  raw->game_object_ = this;
  components_.push_back(std::move(c));
  if (auto* s = dynamic_cast<ScriptComponent*>(raw)) scene_->scripts_.emplace_back(s);
  if (auto* col = dynamic_cast<Collider*>(raw)) scene_->colliders_.emplace_back(col);
  Ref<Component> ref(raw);
  init(*raw);
  if (ref) Lifecycle::Refresh(raw);
}

bool GameObject::Walk(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
  if (!includeInactive && !activeInHierarchy()) return true;
  if (!visit(*this)) return false;
  for (Transform* child : transform_->children_)
    if (!child->gameObject()->Walk(includeInactive, visit)) return false;
  return true;
}

void GameObject::DestroyNow() { Lifecycle::DestroyObject(this); }

Scene::~Scene() {
  for (auto& go : objects_) go->MarkDestroyed();
}

}  // namespace engine
