/*
 * Creates, finds, copies and switches scene objects, keeping the scene's owner list, root list and
 * parent-child links in step. Create stores a new object with the scene, then links it under a
 * parent or among the roots. Instantiate works in passes: tree first, components next, activation
 * last. Creation calls are left to Lifecycle, which Attach and SetActive invoke once their own
 * changes are in place.
 */
#include "platform/engine/GameObject.h"

#include <stdexcept>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"

namespace engine {

// The transform is stored directly rather than through Attach, so it is component 0 and counts as
// awoken without a Lifecycle call.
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
  // For "/a/b/c", rooted is true, first becomes "a" and rest "b/c"; for "a/" rest is empty, the
  // same as for "a".
  const bool rooted = nameOrPath.front() == '/';
  if (rooted) nameOrPath.remove_prefix(1);
  const size_t slash = nameOrPath.find('/');
  const std::string_view first = nameOrPath.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
  GameObject* found = nullptr;
  for (GameObject* root : engine->scene().roots_) {
    auto match = [&](GameObject& go) {
      // True keeps Walk going. A match whose path leads nowhere leaves found null, so the search
      // moves on to the next object of that name.
      if (go.GetName() != first) return true;
      GameObject* at = &go;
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

namespace {

// Builds the copy of `from` under `parent`; the components come after the whole tree.
GameObject* CopyTree(const GameObject& from, Transform* parent, std::string name,
                     std::vector<std::pair<const GameObject*, Ref<GameObject>>>& made) {
  GameObject* to = GameObject::Create(std::move(name), parent);
  if (!parent) to->SetActive(false);  // the root: no creation calls until the copy is whole
  Transform* src = from.transform();
  Transform* dst = to->transform();
  dst->SetLocalPosition(src->localPosition());
  dst->SetLocalRotation(src->localRotation());
  dst->SetLocalScale(src->localScale());
  to->SetLayer(from.layer());
  to->SetTag(from.tag());
  if (parent) to->SetActive(from.activeSelf());
  made.emplace_back(&from, to);
  for (int i = 0; i < src->childCount(); ++i) {
    const GameObject* child = src->GetChild(i)->gameObject();
    CopyTree(*child, dst, child->GetName(), made);
  }
  return to;
}

void CopyComponents(const GameObject& from, GameObject& to) {
  for (Component* c : from.GetComponents<Component>()) {
    if (dynamic_cast<Transform*>(c)) continue;
    const ComponentKind* kind = ComponentKinds::Of(*c);
    if (!kind || !kind->add) {
      Log::Warning("Instantiate: a component of \"" + from.GetName() + "\" has no kind to copy it by; left out");
      continue;
    }
    Component* copy = kind->add(to);
    if (!copy) continue;
    // Without a copy function the new component keeps its defaults, enabled flag included.
    if (kind->copy) {
      kind->copy(*c, *copy);
      if (auto* b = dynamic_cast<Behaviour*>(c)) static_cast<Behaviour*>(copy)->SetEnabled(b->enabled());
    }
  }
}

}  // namespace

GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent) {
  if (!original.IsAlive()) throw std::invalid_argument("cannot copy a destroyed scene object");
  std::vector<std::pair<const GameObject*, Ref<GameObject>>> made;
  // The copy grows at the roots and moves only when its tree is complete. Made under parent at
  // once, a copy placed below its own original would join the children CopyTree is still looping
  // over, without end.
  GameObject* root = CopyTree(original, nullptr, original.GetName() + "(Clone)", made);
  if (parent) root->transform()->SetParent(parent, false);
  // Components are added parents first. The handle is checked because adding components to one
  // object may destroy another.
  for (auto& [from, to] : made)
    if (GameObject* o = to.Get()) CopyComponents(*from, *o);
  if (original.activeSelf() && root->IsAlive()) root->SetActive(true);
  return root;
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
  // activeInHierarchy reads this flag, so it must change before the refresh.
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
  // init may destroy the component, so this handle decides whether the creation calls still
  // happen.
  Ref<Component> ref(raw);
  init(*raw);
  if (ref) Lifecycle::Refresh(raw);
}

bool GameObject::Walk(bool includeInactive, const std::function<bool(GameObject&)>& visit) const {
  // An inactive start visits nothing yet returns true, as nothing stopped the walk. From an active
  // start each child's own flag is enough, since its ancestors have passed.
  if (!includeInactive && !activeInHierarchy()) return true;
  std::vector<Transform*> pending{transform_};
  while (!pending.empty()) {
    Transform* t = pending.back();
    pending.pop_back();
    if (!visit(*t->gameObject())) return false;
    // Pushed in reverse so the first child is popped first: children A, B go in as B, A, and A's
    // descendants are visited before B.
    for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it)
      if (includeInactive || (*it)->gameObject()->active_self_) pending.push_back(*it);
  }
  return true;
}

void GameObject::DestroyNow() { Lifecycle::DestroyObject(this); }

Scene::~Scene() {
  // Marks all objects before the first is freed, so no object's destructor runs while another is
  // still unmarked.
  for (auto& go : objects_) go->MarkDestroyed();
}

}  // namespace engine
