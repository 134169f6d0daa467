// The frame driver: owns the scene, the clock, the routines and the main-thread action queue.
//
// One engine runs per process at a time. Each RunFrame():
//   1. runs the actions posted to the main thread (in posting order),
//   2. calls Start on components that have not started,
//   3. runs the fixed steps that the scaled frame time accumulates (each: FixedUpdate, trigger contacts,
//      routines waiting for the fixed step),
//   4. calls Start again for components that became ready, then Update,
//   5. resumes the routines whose waits are over,
//   6. runs the frame phases (see FramePhase): the tween scheduler, then the timeline players,
//   7. calls LateUpdate, then OnGUI,
//   8. destroys the objects passed to Object::Destroy, then runs a scene load or quit asked for during the
//      frame.
// Everything here is main-thread only, except Post.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Routine.h"

namespace engine {

// A pass of every frame after Update and the routines it resumed, before LateUpdate: what animates the
// scene between the scripts' update and their late update. Phases run by their rank, equal ranks in the
// order they were added. An exception from a phase is logged; the frame goes on.
class FramePhase {
 public:
  static constexpr int kTweens = 100;
  static constexpr int kTimelines = 200;

  virtual ~FramePhase() = default;
  virtual void Run() = 0;
};

class Engine {
 public:
  // Seconds of a monotonic real-time clock; tests pass their own.
  using Clock = std::function<double()>;

  // Reads the application paths, creates the data folder and loads the stored preferences. Throws
  // std::logic_error when another engine is running.
  explicit Engine(Clock realtime = {});
  // Quits first when Quit has not run.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine, or null.
  static Engine* Current();

  Scene& scene() { return *scene_; }
  // False once Quit has run: frames then do nothing.
  bool isRunning() const { return running_; }

  // One frame whose unscaled time is the real time since the previous frame, capped by the setting
  // keys::kMaxFrameMs.
  void RunFrame();
  // One frame of the given unscaled time (not capped). An exception that leaves it (the engine's own
  // calls catch theirs) ends the frame where it was; the next frame runs as usual.
  void RunFrame(double unscaledDeltaTime);

  // Queues `action` for the start of the next frame. Safe from any thread. Returns false (and drops the
  // action) when no engine is running. An exception thrown by an action is logged; the others still run.
  static bool Post(std::function<void()> action);

  // Starts a routine owned by the engine itself (see Routine.h).
  Routine StartRoutine(Routine routine);

  // Adds a frame phase of the given rank. The engine owns it until it quits (after every object is
  // destroyed), so a phase may hold handles to scene objects.
  FramePhase& AddPhase(std::unique_ptr<FramePhase> phase, int rank);
  // The first phase of type T, or null.
  template <class T>
  T* FindPhase() const {
    for (auto& p : phases_)
      if (auto* t = dynamic_cast<T*>(p.phase.get())) return t;
    return nullptr;
  }

  // OnApplicationPause(paused) to every component; pausing also saves the stored preferences, since a
  // paused application may be ended without further notice.
  void Pause(bool paused);
  // OnApplicationQuit to every component, then every object is destroyed (persistent ones too), routines
  // are stopped and the stored preferences saved. Asked for during a frame, it runs at the frame's end.
  // A pending QuitSignal is cleared when the quit runs.
  void Quit();

  // Destroys every object not kept by DontDestroyOnLoad and names the scene. Asked for during a frame, it
  // runs at the frame's end.
  void LoadScene(std::string name);

  // Internal: used by Object::Destroy and the routine runner.
  void QueueDestroy(Object* obj);
  std::vector<std::shared_ptr<Routine::State>>& routines() { return routines_; }

 private:
  friend class Gui;
  friend class Time;
  void BeginFrame(double unscaled);
  void StartPending();
  void FixedStep();
  void StepPhysics();  // Physics.cpp
  void ResumeRoutines(RoutineWait::Kind pass);
  void RunPhases();
  void EndFrame();
  void DoQuit();
  void DoLoadScene();
  void StopRoutines();

  Clock clock_;
  std::unique_ptr<Scene> scene_;
  bool running_ = true;
  bool in_frame_ = false;
  bool quitting_ = false;
  bool quit_requested_ = false;
  bool load_requested_ = false;
  std::string load_name_;

  // clock
  double start_real_ = 0;
  double last_real_ = 0;
  double delta_ = 0;           // scaled
  double unscaled_delta_ = 0;
  double time_ = 0;
  double unscaled_time_ = 0;
  double fixed_delta_;
  double fixed_accumulator_ = 0;
  double time_scale_ = 1;
  bool in_fixed_step_ = false;
  int64_t frame_count_ = 0;

  Color gui_color_{1, 1, 1, 1};
  std::vector<Gui::Label> gui_labels_;  // of the latest GUI pass

  struct Phase {
    int rank;
    std::unique_ptr<FramePhase> phase;
  };
  std::vector<Phase> phases_;  // by rank, stable

  std::vector<Ref<Object>> pending_destroy_;
  std::vector<std::shared_ptr<Routine::State>> routines_;  // started and not yet swept
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> contacts_;  // overlapping last step
};

}  // namespace engine
