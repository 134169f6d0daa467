// Components: the parts of a scene object that the engine drives.
//
// A component belongs to one scene object, which owns it. Behaviours can be enabled and disabled; script
// components receive the engine's calls. The engine makes the calls in this order:
//   - Awake when the component is added to an object that is active in the hierarchy, else at the object's
//     first activation; then OnEnable when it is enabled. GameObject::AddComponent(init) runs `init` first.
//   - OnEnable / OnDisable each time it becomes enabled-and-active or stops being so (its own `enabled`
//     flag, or its object or a parent being activated or deactivated).
//   - Start once, before its first FixedUpdate or Update while enabled-and-active.
//   - FixedUpdate each fixed step, Update each frame, LateUpdate after every Update and routine, then
//     OnGUI (see Gui.h).
//   - OnDisable (when enabled-and-active) and then OnDestroy (when Awake ran) at destruction.
//   - OnApplicationPause and OnApplicationQuit to every live component whose Awake ran.
//   - OnTriggerEnter / Stay / Exit with the other collider while it is enabled-and-active.
// An exception thrown by one of these calls is logged and does not stop the others.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

class Component : public Object {
 public:
  GameObject* gameObject() const { return game_object_; }
  Transform* transform() const;

  // A component's name is its scene object's name.
  std::string GetName() const override;
  void SetName(std::string name) override;

  // Shortcuts for the same calls on the scene object.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

 protected:
  Component() = default;
  void DestroyNow() override;

 private:
  friend class GameObject;
  friend class Lifecycle;
  GameObject* game_object_ = nullptr;
  bool awoken_ = false;          // its creation call ran
  bool enable_called_ = false;   // OnEnable ran and has not been matched by OnDisable
  bool started_ = false;         // Start ran
  bool destroying_ = false;      // its destruction began; nothing may enable it again
  bool destroy_called_ = false;  // OnDestroy ran (or is running)
};

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  // Makes the matching OnEnable / OnDisable call when that changes whether it is enabled-and-active.
  void SetEnabled(bool enabled);
  // Enabled, on an object that is active in the hierarchy, and not being destroyed.
  bool isActiveAndEnabled() const;

 protected:
  Behaviour() = default;  // a base: only its derived kinds stand alone

 private:
  friend class Lifecycle;
  bool enabled_ = true;
};

// Base of components that react to the engine's calls. The calls are public so that script layers can
// forward them and scripts can invoke them by name.
class ScriptComponent : public Behaviour {
 public:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}

  // Starts a routine bound to this component (see Routine.h) and returns its handle. On an object that is
  // not active in the hierarchy the routine is not started: an error is logged and it comes back done.
  Routine StartRoutine(Routine routine);
  // Stops every routine this component started.
  void StopAllRoutines();

  // Calls the method of that name (CallMethod) after `seconds` of scaled time, in the routine pass of the
  // frame that reaches it, through the engine's call guard. Unlike a routine the call survives the
  // object's deactivation (and may come while the object is inactive); it is dropped when the component
  // is destroyed first. A name HasMethod does not know is an error logged now, and nothing is scheduled.
  void Invoke(std::string method, double seconds);
  // The methods Invoke reaches by name; none unless a component names its own.
  virtual bool HasMethod(std::string_view /*name*/) const { return false; }
  virtual void CallMethod(std::string_view /*name*/) {}

 protected:
  ScriptComponent() = default;

 private:
  friend class Lifecycle;
  std::vector<Routine> routines_;
};

}  // namespace engine

// The component templates need the complete scene object.
#include "platform/engine/GameObject.h"
