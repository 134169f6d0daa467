// Base of every engine object (scene objects, components, assets) and the handles that refer to them.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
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

  // Destroys `obj` at the end of the current frame of the running engine (at once when none runs);
  // until then it stays usable. Null or already destroyed objects are ignored. Main thread only.
  static void Destroy(Object* obj);
  // The same after `seconds` of scaled time (at the end of the frame that reaches them; 0 or less: as
  // Destroy). An object destroyed in between is left alone. Without a running engine, at once.
  static void Destroy(Object* obj, double seconds);
  // Destroys `obj` now. From inside an engine call of the object itself, use Destroy instead.
  static void DestroyImmediate(Object* obj);
  // Keeps the hierarchy that the scene object (or the component's scene object) belongs to, from its
  // root down, across LoadScene.
  static void DontDestroyOnLoad(Object* obj);

 protected:
  // Called by the owner when the object stops existing for everyone (before its memory goes).
  void MarkDestroyed() { life_->alive = false; }
  // What destroying means for this kind of object; plain objects only end their life.
  virtual void DestroyNow() { MarkDestroyed(); }

 private:
  std::shared_ptr<Life> life_;
  int64_t id_;
  std::string name_;
};

// What an operation raises when an object it needs is not there (none, or destroyed): a component used
// without the component or reference it depends on.
class MissingObjectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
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
