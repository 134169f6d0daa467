// The per-frame looper: calls the global beat tables of the start script, each frame
//   Update:      UpdateBeat(deltaTime, unscaledDeltaTime)
//   LateUpdate:  LateUpdateBeat(), then a garbage-collection step of keys::kGcStepKb (SettingsKeys.h)
//   FixedUpdate: FixedUpdateBeat(fixedDeltaTime)
// When one of the three tables is missing at its start, it fails with an error and removes itself. A
// script error inside a beat, or raised by a finalizer during the collection step, is logged by the
// engine and the looper goes on. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/script/Ref.h"

namespace script {

class State;

class Looper : public engine::ScriptComponent {
 public:
  // Before its start; the state must outlive the binding (Unbind before disposing it).
  void Bind(State* state);
  void Unbind();
  bool running() const { return running_; }

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;

 private:
  State* state_ = nullptr;
  Function update_, late_, fixed_;
  int gc_step_ = 0;
  bool running_ = false;
};

}  // namespace script
