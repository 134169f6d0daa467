// Internal to the engine library: the state machine behind the component calls (see Component.h).
#pragma once

#include <exception>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace engine {

class Lifecycle {
 public:
  // Runs one engine call of a component; an exception is logged with the call's name and the object's.
  template <class F>
  static void Call(Component* c, const char* what, F&& f) {
    Ref<Component> ref(c);
    try {
      f();
    } catch (const std::exception& e) {
      Report(ref, what, e.what());
    } catch (...) {
      Report(ref, what, "unknown exception");
    }
  }
  static void Report(const Ref<Component>& c, const char* what, std::string_view message);

  static bool ActiveAndEnabled(const Behaviour* b);
  // Brings a component in line with its object's activation: Awake when due, then OnEnable / OnDisable
  // when whether it is enabled-and-active changed.
  static void Refresh(Component* c);
  // Refresh for every component of the object and its descendants, parents first.
  static void RefreshTree(GameObject* go);

  static void DestroyComponent(Component* c);
  static void CallOnDestroy(Component* c);
  static void DestroyObject(GameObject* go);

  // Per-frame state for the frame driver.
  static bool awoken(const Component* c) { return c->awoken_; }
  static bool started(const Component* c) { return c->started_; }
  static void MarkStarted(Component* c) { c->started_ = true; }
  static bool destroying(const Component* c) { return c->destroying_; }
  static bool persistent(const GameObject* go) { return go->persistent_; }
  static void SetPersistent(GameObject* go) { go->persistent_ = true; }
};

}  // namespace engine
