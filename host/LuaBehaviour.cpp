#include "host/LuaBehaviour.h"

namespace host {

void LuaBehaviour::SetCallback(const script::Ref& lua) {
  script::Table table = CallbackTable(lua);
  auto fns = ReadCallbacks(table, kCallbackKeys);
  // Before anything is stored, so that a failing write leaves the old binding whole.
  if (table) SetGoField(table);
  luaObj = std::move(table);
  script::Function* fields[] = {&awakeCallback,       &startCallback,    &updateCallback,   &lateUpdateCallback,
                                &fixedUpdateCallback, &onenableCallback, &disableCallback,  &appPauseCallback,
                                &appQuitCallback,     &ondestroyCallback, &luaTriggerEnter, &luaTriggerExit,
                                &luaTriggerStay,      &luaColliderEnter, &luaColliderExit,  &luaColliderStay};
  static_assert(std::size(fields) == kCallbackKeys.size());
  for (size_t i = 0; i < fns.size(); ++i) *fields[i] = std::move(fns[i]);
}

void LuaBehaviour::SetGoField(const script::Table& table) { table.Set("go", script::RefTo(table, this)); }

void LuaBehaviour::Awake() { Forward(awakeCallback); }
void LuaBehaviour::Start() { Forward(startCallback); }
void LuaBehaviour::OnEnable() { Forward(onenableCallback); }
void LuaBehaviour::Update() { Forward(updateCallback); }
void LuaBehaviour::LateUpdate() { Forward(lateUpdateCallback); }
void LuaBehaviour::FixedUpdate() { Forward(fixedUpdateCallback); }
void LuaBehaviour::OnDisable() { Forward(disableCallback); }
void LuaBehaviour::OnApplicationPause(bool isPause) { Forward(appPauseCallback, isPause); }
void LuaBehaviour::OnApplicationQuit() { Forward(appQuitCallback); }

void LuaBehaviour::OnDestroy() {
  Forward(ondestroyCallback);
  luaObj.Release();
}

void LuaBehaviour::OnTriggerEnter(engine::Collider* other) { Forward(luaTriggerEnter, other); }
void LuaBehaviour::OnTriggerExit(engine::Collider* other) { Forward(luaTriggerExit, other); }
void LuaBehaviour::OnTriggerStay(engine::Collider* other) { Forward(luaTriggerStay, other); }
void LuaBehaviour::OnColliderEnter(engine::Collider* other) { Forward(luaColliderEnter, other); }
void LuaBehaviour::OnColliderExit(engine::Collider* other) { Forward(luaColliderExit, other); }
void LuaBehaviour::OnColliderStay(engine::Collider* other) { Forward(luaColliderStay, other); }

}  // namespace host
