// A component whose behaviour is a script table.
//
// SetCallback binds a table: it looks the function keys up once, caches them, and sets the table's "go"
// field to the component. Each engine call then calls its cached function with the table first (and the
// call's argument, if it has one); an absent function means the call does nothing. Unbound, every
// forwarder does nothing.
//
// Errors: a forwarder lets a script error through as script::Error (message and script traceback). On an
// engine-driven call the engine's call guard catches it at this component and logs it with the traceback,
// and the frame goes on; when a script calls a forwarder by name, the error reaches that script.
//
// Derived types (the script-table components of other subsystems) may override SetCallback and any
// forwarder: scripts reach every forwarder by name and get the override. Main thread only.
#pragma once

#include <array>

#include "host/ScriptCallbacks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Physics.h"
#include "platform/script/Ref.h"

namespace host {

class LuaBehaviour : public engine::ScriptComponent {
 public:
  // The keys SetCallback caches, in the order of the fields below.
  static constexpr std::array<const char*, 16> kCallbackKeys = {
      "Awake",          "Start",          "Update",         "LateUpdate",         "FixedUpdate",
      "OnEnable",       "OnDisable",      "OnApplicationPause", "OnApplicationQuit", "OnDestroy",
      "OnTriggerEnter", "OnTriggerExit",  "OnTriggerStay",  "OnColliderEnter",    "OnColliderExit",
      "OnColliderStay"};

  script::Table luaObj;
  script::Function awakeCallback;
  script::Function startCallback;
  script::Function updateCallback;
  script::Function lateUpdateCallback;
  script::Function fixedUpdateCallback;
  script::Function onenableCallback;
  script::Function disableCallback;
  script::Function appPauseCallback;
  script::Function appQuitCallback;
  script::Function ondestroyCallback;
  script::Function luaTriggerEnter;
  script::Function luaTriggerExit;
  script::Function luaTriggerStay;
  script::Function luaColliderEnter;
  script::Function luaColliderExit;
  script::Function luaColliderStay;

  // Binds `lua`, a table, replacing every cached function (a key the table lacks clears its function),
  // and sets its "go" field to this component. nil unbinds: the table is released and every function
  // cleared. Any other value, or a key holding something other than nil or a function, throws
  // InvalidCastError (ScriptCallbacks.h) and changes nothing: all keys are checked before any is stored.
  virtual void SetCallback(const script::Ref& lua);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnApplicationPause(bool isPause) override;
  void OnApplicationQuit() override;
  // Calls the table's "OnDestroy", then releases the table; the cached functions stay as they are.
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  // No engine event bears these names: they run only when a script calls them.
  virtual void OnColliderEnter(engine::Collider* other);
  virtual void OnColliderExit(engine::Collider* other);
  virtual void OnColliderStay(engine::Collider* other);

 protected:
  // Calls `f` with the table first and then `args`, when `f` is present (CallWithTable).
  template <class... A>
  void Forward(const script::Function& f, const A&... args) const {
    CallWithTable(f, luaObj, args...);
  }
  // Sets `table`'s "go" field to this component (as scripts see it: its most-derived registered type).
  void SetGoField(const script::Table& table);
};

}  // namespace host
