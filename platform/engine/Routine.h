// Routines: work that advances over frames, written as C++20 coroutines.
//
//   engine::Routine Blink(GameObject* go) {
//     while (true) {
//       go->SetActive(!go->activeSelf());
//       co_await engine::WaitForSeconds(0.5);
//     }
//   }
//   component->StartRoutine(Blink(go));
//
// A coroutine function returning Routine does nothing until it is started; starting it runs it at once up
// to its first co_await, and the engine resumes it in the routine pass of later frames (after Update,
// before LateUpdate; a wait for the next fixed step resumes inside that step). A routine started by a
// component stops when the component is destroyed or its scene object is deactivated; one started by the
// engine runs until it ends or the engine quits. An exception escaping a routine is logged with the
// routine's name and ends it. Main thread only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "platform/engine/Object.h"

namespace engine {

class Component;

// Scaled game time; waits at least until the next frame.
struct WaitForSeconds {
  double seconds;
};
// Real time, unaffected by the time scale; waits at least until the next frame.
struct WaitForSecondsRealtime {
  double seconds;
};
// Resumes in the routine pass `frames` frames later; 0 does not wait.
struct WaitFrames {
  int64_t frames;
};
inline WaitFrames NextFrame() { return {1}; }
// Resumes right after the next fixed step (its FixedUpdate calls and trigger contacts).
struct WaitForFixedStep {};

class Routine {
 public:
  struct promise_type;
  struct State;

  // An empty routine: done, nothing to start.
  Routine() = default;

  // True when it ended, failed or was stopped, or is empty. A routine not yet started is not done.
  bool IsDone() const;
  bool started() const;
  // Ends the routine (its coroutine frame is destroyed once it is no longer running). Ending one that
  // never started makes it unstartable.
  void Stop();

  const std::string& name() const;
  // The name that failures are logged with; set it before starting.
  Routine& SetName(std::string name);

  // Copies are handles to the same routine.
  bool operator==(const Routine& o) const { return state_ == o.state_; }

 private:
  friend class RoutineRunner;
  explicit Routine(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, Frames, Seconds, Realtime, FixedStep, Other };
  Kind kind = Kind::None;
  int64_t frame = 0;    // Frames: the frame count to reach
  double until = 0;     // Seconds / Realtime: the time to reach
  int64_t after_frame = 0;  // Seconds / Realtime: never resume in this frame or before
  std::shared_ptr<Routine::State> other = nullptr;  // Other: the routine awaited
};

struct Routine::State {
  std::coroutine_handle<promise_type> handle;
  std::string name = "routine";
  bool started = false;
  bool done = false;
  bool running = false;         // inside resume: the frame must not be destroyed now
  bool stop_requested = false;  // Stop() while running
  Component* owner = nullptr;   // valid while owner_life says so
  std::shared_ptr<Life> owner_life;
  RoutineWait wait;

  ~State();
};

// Starts and resumes routines; the routines themselves are in the running engine's list. Internal to the
// engine apart from its awaiters.
class RoutineRunner {
 public:
  // Starts `routine` for `owner` (may be null) and runs it to its first wait. Throws std::logic_error when
  // it was started before or stopped.
  static Routine Start(Routine routine, Component* owner);
  static void Resume(const std::shared_ptr<Routine::State>& s);
  static void Stop(const std::shared_ptr<Routine::State>& s) { Routine(s).Stop(); }
  static bool Ready(const Routine::State& s, RoutineWait::Kind pass);
  static void Wait(Routine::State& s, RoutineWait wait);
  static std::shared_ptr<Routine::State> StateOf(const Routine& r) { return r.state_; }
};

struct Routine::promise_type {
  State* state = nullptr;  // the state outlives the frame: it destroys the frame
  std::exception_ptr error;

  Routine get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { error = std::current_exception(); }

  struct Awaiter {
    State* self;
    RoutineWait wait;
    bool await_ready() const noexcept { return wait.kind == RoutineWait::Kind::None; }
    void await_suspend(std::coroutine_handle<>) { RoutineRunner::Wait(*self, std::move(wait)); }
    void await_resume() const noexcept {}
  };
  struct RoutineAwaiter {
    State* self;
    Routine other;
    bool await_ready();
    bool await_suspend(std::coroutine_handle<>);
    void await_resume() const noexcept {}
  };

  Awaiter await_transform(WaitForSeconds w);
  Awaiter await_transform(WaitForSecondsRealtime w);
  Awaiter await_transform(WaitFrames w);
  Awaiter await_transform(WaitForFixedStep w);
  // Waits until `other` is done; one not started yet is started first, for the same owner.
  RoutineAwaiter await_transform(Routine other) { return {state, std::move(other)}; }
};

}  // namespace engine
