/*
 * Runs coroutines through a State shared by the Routine handles and the engine's list. Start lists
 * the state and resumes it at once; a co_await that has to wait becomes a RoutineWait, which Wait
 * stores in the state. Ready tests that wait for a given pass, and Resume runs the coroutine on to
 * its next suspension. A return, an escaped exception, a stop and the owner's end all lead to
 * Finish, which destroys the coroutine frame and logs a stored error.
 */
#include "platform/engine/Routine.h"

#include <stdexcept>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {

// Float sums of frame times fall a hair short of round numbers (ten frames of 0.1 s).
constexpr double kTimeSlack = 1e-9;

// The error is copied out first because the promise holding it lies in the frame that destroy()
// frees. Must not be called while the coroutine is running: a frame may be destroyed only when
// suspended.
void Finish(Routine::State& s) {
  std::exception_ptr error;
  if (s.handle) {
    error = s.handle.promise().error;
    s.handle.destroy();
    s.handle = nullptr;
  }
  s.done = true;
  // Also lets go of the awaited routine's state, if the wait held one.
  s.wait = {};
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Exception("routine \"" + s.name + "\" failed: " + e.what());
  } catch (...) {
    Log::Exception("routine \"" + s.name + "\" failed: unknown exception");
  }
}

}  // namespace

// Covers a routine that was created but never started or stopped: its frame still exists and goes
// with the last handle.
Routine::State::~State() {
  if (handle) handle.destroy();
}

bool Routine::IsDone() const { return !state_ || state_->done; }

bool Routine::started() const { return state_ && state_->started; }

void Routine::Stop() {
  if (!state_ || state_->done) return;
  // A routine that stops itself, directly or through code it calls, is still executing in its
  // frame, so the request is noted and Resume ends it at its next suspension.
  if (state_->running) {
    state_->stop_requested = true;
    return;
  }
  Finish(*state_);
}

const std::string& Routine::name() const {
  static const std::string empty = "routine";
  return state_ ? state_->name : empty;
}

Routine& Routine::SetName(std::string name) {
  if (state_) state_->name = std::move(name);
  return *this;
}

Routine RoutineRunner::Start(Routine routine, Component* owner) {
  auto s = routine.state_;
  if (!s) return routine;
  if (s->started || s->done) throw std::logic_error("routine \"" + s->name + "\" was already started");
  Engine* engine = Engine::Current();
  if (!engine) throw std::logic_error("no engine is running: cannot start routine \"" + s->name + "\"");
  s->started = true;
  if (!engine->isRunning()) {  // after quit nothing would resume it
    Finish(*s);
    return routine;
  }
  s->owner = owner;
  if (owner) s->owner_life = owner->LifeToken();
  engine->routines().push_back(s);
  Resume(s);
  return routine;
}

// The running check also stops a nested call, since resuming a coroutine that is not suspended is
// undefined.
void RoutineRunner::Resume(const std::shared_ptr<Routine::State>& s) {
  if (s->done || s->running) return;
  if (s->owner_life && !s->owner_life->alive) {
    Finish(*s);
    return;
  }
  // Cleared before resuming: the next co_await stores its new wait during resume(), and clearing
  // later would lose it.
  s->wait = {};
  s->running = true;
  s->handle.resume();
  s->running = false;
  // An escaped exception also arrives here with done() true, because the coroutine goes on to its
  // final suspension once the promise has stored the error.
  if (s->handle.done() || s->stop_requested) Finish(*s);
}

bool RoutineRunner::Ready(const Routine::State& s, RoutineWait::Kind pass) {
  // A routine whose owner is gone is resumed only to be ended, so that it leaves the list at once.
  if (s.owner_life && !s.owner_life->alive) return true;
  const RoutineWait& w = s.wait;
  // Fixed-step waits end in the fixed-step pass alone; in another pass they reach the default case
  // and stay suspended.
  if (pass == RoutineWait::Kind::FixedStep) return w.kind == RoutineWait::Kind::FixedStep;
  switch (w.kind) {
    case RoutineWait::Kind::Frames: return Time::frameCount() >= w.frame;
    case RoutineWait::Kind::Seconds:
      // A wait of 0 seconds begun in frame 5 has its time reached already, but after_frame = 5
      // holds it until frame 6.
      return Time::frameCount() > w.after_frame && Time::time() + kTimeSlack >= w.until;
    case RoutineWait::Kind::Realtime:
      return Time::frameCount() > w.after_frame && Time::realtimeSinceStartup() + kTimeSlack >= w.until;
    // Failed and stopped routines are done as well, so the waiting one goes on after them too.
    case RoutineWait::Kind::Other: return !w.other || w.other->done;
    default: return false;
  }
}

// Turns a relative wait into an absolute one at the moment of suspension: 3 frames awaited in
// frame 10 become frame 13.
void RoutineRunner::Wait(Routine::State& s, RoutineWait w) {
  switch (w.kind) {
    case RoutineWait::Kind::Frames: w.frame += Time::frameCount(); break;
    case RoutineWait::Kind::Seconds:
      w.until += Time::time();
      w.after_frame = Time::frameCount();
      break;
    case RoutineWait::Kind::Realtime:
      w.until += Time::realtimeSinceStartup();
      w.after_frame = Time::frameCount();
      break;
    default: break;
  }
  s.wait = std::move(w);
}

// The state owns the frame, so the promise points back with a raw pointer; a shared one would form
// a cycle that keeps both alive.
Routine Routine::promise_type::get_return_object() {
  auto s = std::make_shared<State>();
  s->handle = std::coroutine_handle<promise_type>::from_promise(*this);
  state = s.get();
  return Routine(std::move(s));
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
  return {state, {.kind = RoutineWait::Kind::Seconds, .until = w.seconds}};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  return {state, {.kind = RoutineWait::Kind::Realtime, .until = w.seconds}};
}

// A count of 0 or less gives Kind::None, for which await_ready is true, so the coroutine runs on
// without suspending.
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitFrames w) {
  if (w.frames <= 0) return {state, {}};  // no wait
  return {state, {.kind = RoutineWait::Kind::Frames, .frame = w.frames}};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForFixedStep) {
  return {state, {.kind = RoutineWait::Kind::FixedStep}};
}

bool Routine::promise_type::RoutineAwaiter::await_ready() { return other.IsDone(); }

bool Routine::promise_type::RoutineAwaiter::await_suspend(std::coroutine_handle<>) {
  if (!other.started()) {
    // Started for the same owner, so that it ends with the owner as this one does.
    auto* owner = self->owner_life && self->owner_life->alive ? dynamic_cast<ScriptComponent*>(self->owner) : nullptr;
    if (owner)
      owner->StartRoutine(other);
    else
      RoutineRunner::Start(other, nullptr);
    // It ended within its first run; false resumes the awaiting coroutine at once instead of in a
    // later pass.
    if (other.IsDone()) return false;
  }
  RoutineWait rw;
  rw.kind = RoutineWait::Kind::Other;
  rw.other = RoutineRunner::StateOf(other);
  RoutineRunner::Wait(*self, std::move(rw));
  return true;
}

}  // namespace engine
