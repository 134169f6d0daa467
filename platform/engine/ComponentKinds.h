// Component kinds by name: what scripts (AddComponent / GetComponent by name) and object templates (a
// component's "type") find a component type by. A platform component declares its kind beside its
// definition with its template fields (Fields.h):
//
//   const engine::DeclareKind<Camera> kCameraKind("Camera", CameraFields());
//
// The declaration runs when its unit is linked into the program. Give the component an out-of-line
// destructor (or another first virtual function) in that same unit: then every use of the type, down to a
// dynamic_cast, links the unit and with it the declaration.
//
// The script registration of any component type joins its kind under its script name (Join), so that
// every component type scripts know can be added and found by name. A type that offers
// `void CopyFrom(const T& other)` (its values, not its identity or its object) can also be copied with
// its values when a scene object is copied (GameObject::Instantiate). Main thread only (declarations run
// at start-up).
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/FieldTable.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {

struct ComponentKind {
  std::string name;
  // Whether a component is of this kind (or of a kind derived from it).
  bool (*is)(const Component& c) = nullptr;
  // Adds one (with its creation calls); null for kinds that cannot stand alone (bases, transforms).
  Component* (*add)(GameObject& go) = nullptr;
  // The component as the kind's own type, for its fields.
  void* (*self)(Component& c) = nullptr;
  // Copies the values of one component of exactly this type onto another; null when the type has no
  // CopyFrom.
  void (*copy)(const Component& from, Component& to) = nullptr;
  const std::type_info* type = nullptr;  // the kind's own type
  FieldTable fields;
};

class ComponentKinds {
 public:
  // T under `name`; a later declaration of the same name replaces it.
  template <class T>
  static void Declare(std::string name, FieldTable fields = {}) {
    Put(Make<T>(std::move(name), std::move(fields)), true);
  }
  // T under `name` unless that name is declared already (whose fields stay).
  template <class T>
  static void Join(std::string name) {
    Put(Make<T>(std::move(name), {}), false);
  }
  static const ComponentKind* Find(std::string_view name);
  // The kind of exactly the component's type (not a base's); null when none was declared.
  static const ComponentKind* Of(const Component& c);

  // The first component of the kind on `go`, in component order; null when none.
  static Component* Get(const GameObject& go, const ComponentKind& kind);
  // Depth first over `go` and its descendants (inactive ones only with includeInactive).
  static Component* GetInChildren(const GameObject& go, const ComponentKind& kind, bool includeInactive);

 private:
  template <class T>
  static ComponentKind Make(std::string name, FieldTable fields) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentKind k;
    k.name = std::move(name);
    k.is = [](const Component& c) {
      if constexpr (std::is_same_v<T, Component>)
        return true;
      else
        return dynamic_cast<const T*>(&c) != nullptr;
    };
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T> && !std::is_same_v<T, Transform>)
      k.add = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
    k.self = [](Component& c) -> void* { return static_cast<T*>(&c); };
    if constexpr (requires(T& t, const T& f) { t.CopyFrom(f); })
      k.copy = [](const Component& from, Component& to) { static_cast<T&>(to).CopyFrom(static_cast<const T&>(from)); };
    k.type = &typeid(T);
    k.fields = std::move(fields);
    return k;
  }
  static void Put(ComponentKind kind, bool replace);
};

// Declares a kind when the program starts; a static beside the component's definition.
template <class T>
struct DeclareKind {
  explicit DeclareKind(const char* name, FieldTable fields = {}) { ComponentKinds::Declare<T>(name, std::move(fields)); }
};

}  // namespace engine
