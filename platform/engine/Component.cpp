/*
 * Connects components to their scene object, which supplies name and transform, to Lifecycle for
 * enabling and destruction, and to RoutineRunner for routines. StartRoutine also keeps each
 * routine it starts in routines_, the list StopAllRoutines works from; the routines behind Invoke
 * stay out of it.
 */
#include "platform/engine/Component.h"

#include <stdexcept>

#include "platform/engine/Lifecycle.h"
#include "platform/engine/Log.h"

namespace engine {

Transform* Component::transform() const { return game_object_ ? game_object_->transform() : nullptr; }

std::string Component::GetName() const { return game_object_ ? game_object_->GetName() : Object::GetName(); }

void Component::SetName(std::string name) {
  if (game_object_)
    game_object_->SetName(std::move(name));
  else
    Object::SetName(std::move(name));
}

void Component::DestroyNow() { Lifecycle::DestroyComponent(this); }

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before its creation call (scene data being applied) the flag only takes effect with that call.
  if (Lifecycle::awoken(this)) Lifecycle::Refresh(this);
}

bool Behaviour::isActiveAndEnabled() const { return Lifecycle::ActiveAndEnabled(this); }

Routine ScriptComponent::StartRoutine(Routine routine) {
  if (routine.started()) throw std::logic_error("routine \"" + routine.name() + "\" was already started");
  if (!gameObject()->activeInHierarchy() || Lifecycle::destroying(this)) {
    Log::Error("routine \"" + routine.name() + "\" not started: \"" + GetName() + "\" is not active");
    routine.Stop();
    return routine;
  }
  // Finished routines are pruned at each start, so a component that keeps starting short ones
  // doesn't pile up handles.
  std::erase_if(routines_, [](const Routine& r) { return r.IsDone(); });
  routines_.push_back(routine);
  return RoutineRunner::Start(std::move(routine), this);
}

namespace {
// The parameters are taken by value because they must live in the coroutine frame across the wait.
// The component may be destroyed meanwhile, so it is held as a Ref and looked up again afterwards.
Routine Delayed(Ref<ScriptComponent> target, std::string method, double seconds) {
  co_await WaitForSeconds{seconds};
  if (ScriptComponent* c = target.Get()) Lifecycle::Call(c, "Invoke", [c, &method] { c->CallMethod(method); });
}
}  // namespace

void ScriptComponent::Invoke(std::string method, double seconds) {
  if (!HasMethod(method)) {
    Log::Error("Invoke: \"" + GetName() + "\" has no method " + method);
    return;
  }
  // method is copied here, not moved, because the routine's name below still needs it.
  Routine r = Delayed(Ref<ScriptComponent>(this), method, seconds);
  r.SetName("Invoke " + method);
  // Owned by this component (so it ends with it) but not among its routines, which its object's
  // deactivation stops.
  RoutineRunner::Start(std::move(r), this);
}

void ScriptComponent::StopAllRoutines() {
  // The list is moved out first because stopping a routine can destroy locals whose code starts
  // another. That one lands in routines_ without disturbing the loop, and is not stopped by this
  // call.
  auto all = std::move(routines_);
  routines_.clear();
  for (auto& r : all) r.Stop();
}

}  // namespace engine
