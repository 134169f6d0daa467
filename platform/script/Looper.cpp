#include "platform/script/Looper.h"

#include <utility>

#include "platform/engine/Time.h"
#include "platform/script/Convert.h"
#include "platform/script/SettingsKeys.h"
#include "platform/script/State.h"

namespace script {

void Looper::Bind(State* state) {
  state_ = state;
  gc_step_ = static_cast<int>(engine::Settings::Get(keys::kGcStepKb));
}

void Looper::Unbind() {
  running_ = false;
  update_ = {};
  late_ = {};
  fixed_ = {};
  state_ = nullptr;
}

void Looper::Start() {
  if (!state_ || state_->disposed()) return;
  const std::pair<const char*, Function Looper::*> beats[] = {
      {"UpdateBeat", &Looper::update_}, {"LateUpdateBeat", &Looper::late_}, {"FixedUpdateBeat", &Looper::fixed_}};
  for (auto [name, slot] : beats) {
    Ref beat = state_->Global(name);
    if (beat.Type() != LUA_TTABLE) {
      Unbind();
      engine::Object::Destroy(this);
      throw Error(std::string("the looper needs the global table ") + name + "; it stops");
    }
    this->*slot = Function(beat);
  }
  running_ = true;
}

void Looper::Update() {
  if (running_) update_.Call(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
}

void Looper::LateUpdate() {
  if (!running_) return;
  late_.Call();
  if (!state_ || state_->disposed()) return;
  // The step runs finalizers, which may raise: protected, that is an error of this call with its text.
  int kb = gc_step_;
  Protected(state_->L(), [kb](lua_State* L) { lua_gc(L, LUA_GCSTEP, kb); }, "error in a finalizer");
}

void Looper::FixedUpdate() {
  if (running_) fixed_.Call(engine::Time::fixedDeltaTime());
}

}  // namespace script
