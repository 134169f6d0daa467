// A script-table component that makes its own table: at creation it calls the global script function
// "createLuaClass"(component, luaClassName, args) of the main script state and binds the table it returns.
//
// Placed in scene data with luaClassName set, it binds before its own "Awake" forwarder runs, so the
// table's "Awake" and "OnEnable" are called. Added at run time by AddLuaComponent it binds after those
// calls have passed (the class name is set after the add), so the table's first call is "Start".
// Main thread only.
#pragma once

#include <string>

#include "host/LuaBehaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace host {

class LuaComponent : public LuaBehaviour {
 public:
  std::string luaClassName;  // empty: no class, the component stays unbound
  std::string args;          // handed to the class's constructor
  // Scripts see this as "transform"; nothing in the library sets it, scripts and scene data may.
  engine::Ref<engine::Transform> transformField;

  // The global "createLuaClass", looked up once and shared by every component for the life of the
  // process (looked up again only once the state it came from is gone).
  static script::Function m_globalCreateFunc;

  // Adds a component to `go`, sets its class name and args, and makes its table; returns the table, or
  // none when the class gave none. Throws std::invalid_argument when `go` is none, and what Init throws.
  static script::Table AddLuaComponent(engine::GameObject* go, const std::string& classname, const std::string& args);
  // The table of the first LuaComponent on `go`, in component order, whose luaClassName is exactly
  // `classname` (none when that one has no table); with no such component, AddLuaComponent with empty args.
  static script::Table GetOrAndLuaComponent(engine::GameObject* go, const std::string& classname);

  script::Table GetLuaClass() const { return luaObj; }

  // The creation call: Init, then the base's "Awake" forwarder.
  void Awake() override;

  // Makes and binds the table, unless luaClassName is empty or a table is bound. A class that gives nil is
  // logged as "create lua component fail; class not found: <name>" and the component stays unbound.
  // Throws a script::Error naming the class when "createLuaClass" is missing or returns something other
  // than a table or nil, and the script's error when it raises.
  void Init();
};

}  // namespace host
