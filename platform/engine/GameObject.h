// Scene objects and the scene that owns them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  // A new active object in the running engine's scene, under `parent` or at the roots. Throws
  // std::logic_error when no engine runs. Main thread only, like everything on scene objects.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // A copy of `original` and its descendants under `parent` (null: at the roots), named "<name>(Clone)"
  // (the descendants keep their names), with their layers, tags, local positions, rotations and scales
  // and their own active flags. Each component of a declared kind (ComponentKinds.h) is copied: with its
  // values and enabled flag when its type offers CopyFrom, else as a new one. Others are left out with a
  // warning. The copy is built inactive and then takes the original's active flag, so its creation calls
  // see the finished tree. References the components hold are copied as they are. Throws
  // std::invalid_argument for a destroyed original.
  static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  ~GameObject() override;

  // The first object active in the hierarchy with that name, over the roots in order and depth first
  // below each. A path "a/b/c" names an object "a" found the same way (a root with "/a/b/c") and then
  // the children below it; each object that may be "a" is tried until the path leads to an active
  // object. Null when there is none, or without a running engine.
  static GameObject* Find(std::string_view nameOrPath);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return active_self_; }
  // Active itself and every parent active.
  bool activeInHierarchy() const;
  // Makes the Awake / OnEnable / OnDisable calls of every component whose state changes, parents first.
  void SetActive(bool active);

  // 0..31 (see Layers.h); SetLayer throws std::out_of_range for any other value.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // Adds a component at the end of the component list and makes its creation calls (see Component.h).
  // Throws std::logic_error on an object that is being destroyed.
  template <class T>
  T* AddComponent() {
    return AddComponent<T>([](T&) {});
  }
  // `init` runs before the creation calls, as field values from scene data would be set.
  template <class T, class Init>
  T* AddComponent(Init&& init) {
    static_assert(std::is_base_of_v<Component, T> && !std::is_same_v<T, Transform>,
                  "AddComponent takes a component type other than Transform");
    auto c = std::make_unique<T>();
    T* raw = c.get();
    Attach(std::move(c), [&init, raw](Component&) { init(*raw); });
    return raw;
  }

  // The first component of type T in component order (the transform comes first), or null.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Visits the object and its descendants depth first, children in order, while `visit` returns true;
  // inactive objects (and what lies under them) only with `includeInactive`. Returns false when `visit`
  // stopped it. Uses no recursion, so a deep tree cannot exhaust the native stack.
  bool Walk(bool includeInactive, const std::function<bool(GameObject&)>& visit) const;
  // Depth first over this object and its descendants; inactive objects only with `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    Walk(includeInactive, [&](const GameObject& go) {
      found = go.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    Walk(includeInactive, [&](const GameObject& go) {
      for (T* t : go.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }

 protected:
  void DestroyNow() override;

 private:
  friend class Lifecycle;
  friend class Scene;
  friend class Transform;
  GameObject(std::string name, Scene* scene);
  void Attach(std::unique_ptr<Component> c, const std::function<void(Component&)>& init);

  Scene* scene_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool persistent_ = false;  // kept by LoadScene (read on the root)
  bool destroying_ = false;
};

// The objects of the running game. It owns every scene object; the roots are those without a parent.
class Scene {
 public:
  Scene() = default;
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  std::vector<GameObject*> GetRootGameObjects() const { return roots_; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Lifecycle;
  friend class Physics;
  friend class Transform;

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // owner of every object, in creation order
  std::vector<GameObject*> roots_;                    // in the order they became roots
  std::vector<Ref<ScriptComponent>> scripts_;         // receivers of the per-frame calls, in add order
  std::vector<Ref<Collider>> colliders_;
};

template <class T>
T* Component::GetComponent() const {
  return game_object_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return game_object_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return game_object_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
