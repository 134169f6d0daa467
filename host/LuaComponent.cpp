/*
 * Binds a script table to a component by calling one shared script function with the component,
 * class name and args. Init does the work and is reached by two paths: Awake, when the name is
 * already filled in, and AddLuaComponent, which sets the name after the component exists and then
 * calls Init itself. The function is cached in a static that all components share, so the first
 * successful lookup serves the later ones.
 */
#include "host/LuaComponent.h"

#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/script/Host.h"
#include "platform/script/State.h"

namespace host {

script::Function LuaComponent::m_globalCreateFunc;

namespace {

constexpr const char* kCreateFunc = "createLuaClass";

script::Function LookUpCreateFunc() {
  script::State* s = script::MainState();
  script::Ref f;
  if (s && !s->disposed()) f = s->Globals().Get(kCreateFunc);
  if (!f.IsFunction()) {
    engine::Log::Error(std::string("script function \"") + kCreateFunc + "\" not found in the main script state");
    return {};
  }
  return script::Function(f);
}

}  // namespace

void LuaComponent::Awake() {
  Init();
  LuaBehaviour::Awake();
}

void LuaComponent::Init() {
  // Makes a second call harmless: under AddLuaComponent, a creation call that runs Init with the
  // name still empty stops here, and the later explicit call does the binding.
  if (luaClassName.empty() || luaObj) return;
  // A failed lookup leaves the cache empty, so the next component tries again.
  if (!m_globalCreateFunc) m_globalCreateFunc = LookUpCreateFunc();
  if (!m_globalCreateFunc)
    throw script::Error("create lua component fail; no script function \"" + std::string(kCreateFunc) +
                        "\" to make class: " + luaClassName);
  script::Function create = m_globalCreateFunc;
  script::Ref made = create.Invoke<script::Ref>(this, luaClassName, args);
  if (made.IsNil()) {
    engine::Log::Error("create lua component fail; class not found: " + luaClassName);
    return;
  }
  if (!made.IsTable())
    throw script::Error("create lua component fail; \"" + std::string(kCreateFunc) + "\" gave a " +
                        made.TypeName() + ", not a table, for class: " + luaClassName);
  SetCallback(made);
}

script::Table LuaComponent::AddLuaComponent(engine::GameObject* go, const std::string& classname,
                                            const std::string& args) {
  if (!go) throw std::invalid_argument("AddLuaComponent: go is none");
  engine::Ref<LuaComponent> c(go->AddComponent<LuaComponent>());
  if (!c) return {};  // its creation call destroyed it
  c->luaClassName = classname;
  c->args = args;
  c->Init();
  // The class's script code has run by now and may have destroyed the component, so the reference
  // is tested again before luaObj is read.
  return c ? c->luaObj : script::Table();
}

script::Table LuaComponent::GetOrAndLuaComponent(engine::GameObject* go, const std::string& classname) {
  if (!go) throw std::invalid_argument("GetOrAndLuaComponent: go is none");
  for (LuaComponent* c : go->GetComponents<LuaComponent>())
    if (c->luaClassName == classname) return c->luaObj;
  return AddLuaComponent(go, classname, "");
}

}  // namespace host
