// Engine objects that stand on their own, outside the scene (materials, meshes, render textures, clips):
// the resource store owns each from creation until it is destroyed, so handles to it read as none
// afterwards. Objects of these types that the asset catalog makes belong to the catalog instead.
// The running engine destroys every stored resource when it quits. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/engine/Object.h"

namespace engine {

class Resources;

class Resource : public Object {
 protected:
  Resource() = default;
  // Deletes a stored resource; one that the store does not own (a catalog asset) only ends its life.
  void DestroyNow() override;

 private:
  friend class Resources;
};

class Resources {
 public:
  template <class T, class... A>
  static T* Create(A&&... args) {
    static_assert(std::is_base_of_v<Resource, T>);
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = owned.get();
    Adopt(std::move(owned));
    return raw;
  }
  // Stored resources alive now; of type T (or derived) only with the template form.
  static size_t LiveCount();
  template <class T>
  static size_t LiveCount() {
    return CountIf([](const Resource& r) { return dynamic_cast<const T*>(&r) != nullptr; });
  }
  static void DestroyAll();

 private:
  static void Adopt(std::unique_ptr<Resource> r);
  static size_t CountIf(bool (*pred)(const Resource&));
};

}  // namespace engine
