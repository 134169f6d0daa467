// Loom: runs work on pool threads, at most maxThreads at a time, and queues actions for the main thread,
// which its one scene component runs every frame (due delayed actions after the plain ones).
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/Component.h"

namespace content {

class Loom : public engine::ScriptComponent {
 public:
  static inline int maxThreads = 8;
  // Work items running now.
  static inline std::atomic<int> numThreads{0};

  // Runs `a` on a pool thread; while maxThreads items run, waits on the calling thread, checking every
  // millisecond. An exception thrown by `a` is swallowed. Main thread only (the wait and the increment
  // are not one step).
  static void RunAsync(std::function<void()> a);

  // Queue `action` for the main thread: the next frame, or (time not 0) once the scaled game time has
  // advanced by `time` seconds (counted from the next frame when queued off the main thread). Safe from
  // any thread; the instance is made when missing (off the main thread: at the next frame's start).
  static void QueueOnMainThread(std::function<void()> action);
  static void QueueOnMainThread(std::function<void()> action, float time);

  // Initialize(), then the live instance (null once it was disabled or destroyed).
  static Loom* Current();
  // Creates the scene object "Loom" with the component, once per engine run, while the application plays.
  // Main thread.
  static void Initialize();
  // Forgets the instance and the initialisation, for a new engine run.
  static void Reset();

  void Update() override;
  void OnDisable() override;
  // The application quits: every download that runs on the pool is stopped and waited for
  // (DownSession::StopAll), so that none goes on writing, or keeps the process alive, after the quit.
  void OnApplicationQuit() override;

 private:
  struct Delayed {
    double time;  // due time, scaled seconds since the engine started
    std::function<void()> action;
    double delay = 0;  // queued off the main thread: the due time is set by the next drain
    bool timed = true;
  };
  static bool OnMainThread();

  static inline engine::Ref<Loom> _current;                   // main thread
  static inline bool initialized = false;                     // main thread
  static inline std::atomic<std::thread::id> main_thread_{};  // the thread that runs the frames
  static inline std::atomic<bool> live_{false};               // an instance exists

  // The queues outlive the instance, so that other threads never touch a component.
  static inline std::mutex actions_mu_;  // guards _actions
  static inline std::vector<std::function<void()>> _actions;
  static inline std::mutex delayed_mu_;  // guards _delayed
  static inline std::vector<Delayed> _delayed;

  std::vector<std::function<void()>> _currentActions;
  std::vector<Delayed> _currentDelayed;
};

}  // namespace content
