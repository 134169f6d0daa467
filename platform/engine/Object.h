// Base of every engine object (scene objects, components, assets) and the handles that refer to them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Shared by an object and every handle to it; cleared when the object is destroyed, so that handles
// (and script values) read as none afterwards instead of dangling.
struct Life {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  virtual std::string GetName() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }
  int64_t GetInstanceID() const { return id_; }

  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<Life>& LifeToken() const { return life_; }

 protected:
  // Called by the owner when the object stops existing for everyone (before its memory goes).
  void MarkDestroyed() { life_->alive = false; }

 private:
  std::shared_ptr<Life> life_;
  int64_t id_;
  std::string name_;
};

// A non-owning handle: reads as null once the object is destroyed. Main thread only.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* obj) : ptr_(obj), life_(obj ? obj->LifeToken() : nullptr) {}

  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* o) const { return Get() == o; }

  template <class U>
  Ref<U> Cast() const { return Ref<U>(dynamic_cast<U*>(Get())); }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<Life> life_;
};

}  // namespace engine
