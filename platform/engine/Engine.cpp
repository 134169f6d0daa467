#include "platform/engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/QuitSignal.h"
#include "platform/engine/Resource.h"
#include "platform/engine/SettingsKeys.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {

Engine* g_current = nullptr;  // main thread only

// The main-thread action queue; it outlives engines so that late posts from other threads are safe.
struct PostBox {
  std::mutex mu;  // guards open and actions
  bool open = false;
  std::vector<std::function<void()>> actions;
};

PostBox& postbox() {
  static PostBox box;
  return box;
}

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Limits on loops that callbacks could keep feeding.
constexpr int kMaxDestroyRounds = 64;

// Snapshot of the per-frame receivers, so that calls may add and destroy components freely.
template <class F>
void ForEachScript(const std::vector<Ref<ScriptComponent>>& list, F&& f) {
  std::vector<Ref<ScriptComponent>> snapshot = list;
  for (auto& ref : snapshot)
    if (ScriptComponent* s = ref.Get()) f(s);
}

// A per-frame call (`what` names it in failure logs) to every started, enabled-and-active receiver.
void CallStarted(const std::vector<Ref<ScriptComponent>>& list, const char* what, void (ScriptComponent::*call)()) {
  ForEachScript(list, [what, call](ScriptComponent* s) {
    if (Lifecycle::started(s) && s->isActiveAndEnabled()) Lifecycle::Call(s, what, [s, call] { (s->*call)(); });
  });
}

}  // namespace

Engine::Engine(Clock realtime) : clock_(realtime ? std::move(realtime) : Clock(SteadySeconds)) {
  if (g_current) throw std::logic_error("an engine is already running");
  fixed_delta_ = Time::kDefaultFixedDeltaTime;
  scene_ = std::make_unique<Scene>();
  start_real_ = last_real_ = clock_();
  std::filesystem::path data = Application::persistentDataPath();
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  if (ec) Log::Error("cannot create the data folder " + data.string() + ": " + ec.message());
  Prefs::Load(data / Settings::Get(keys::kPrefsFile));
  // Registered last, so that a constructor that throws leaves no dangling current engine.
  g_current = this;
  PostBox& box = postbox();
  std::lock_guard lock(box.mu);
  box.open = true;
}

Engine::~Engine() {
  if (running_) DoQuit();
  Prefs::Unload();
  std::vector<std::function<void()>> dropped;
  {
    PostBox& box = postbox();
    std::lock_guard lock(box.mu);
    box.open = false;
    dropped.swap(box.actions);
  }
  dropped.clear();
  scene_.reset();
  g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

bool Engine::Post(std::function<void()> action) {
  PostBox& box = postbox();
  std::lock_guard lock(box.mu);
  if (!box.open) return false;
  box.actions.push_back(std::move(action));
  return true;
}

void Engine::RunFrame() {
  double now = clock_();
  double cap = static_cast<double>(Settings::Get(keys::kMaxFrameMs)) / 1000.0;
  RunFrame(std::clamp(now - last_real_, 0.0, cap));
}

void Engine::RunFrame(double unscaledDeltaTime) {
  if (!running_) return;
  if (in_frame_) {
    Log::Error("RunFrame called from inside a frame; ignored");
    return;
  }
  in_frame_ = true;
  // An exception that leaves the frame (from the clock, or an allocation) ends it: left set, the flag
  // would have every later frame ignored.
  struct FrameScope {
    Engine* e;
    ~FrameScope() { e->in_frame_ = e->in_fixed_step_ = false; }
  } scope{this};
  BeginFrame(unscaledDeltaTime);

  std::vector<std::function<void()>> actions;
  {
    PostBox& box = postbox();
    std::lock_guard lock(box.mu);
    actions.swap(box.actions);
  }
  for (auto& action : actions) {
    try {
      action();
    } catch (const std::exception& e) {
      Log::Exception(std::string("main-thread action failed: ") + e.what());
    } catch (...) {
      Log::Exception("main-thread action failed: unknown exception");
    }
  }
  actions.clear();

  StartPending();
  if (fixed_delta_ > 0) {
    fixed_accumulator_ += delta_;
    while (fixed_accumulator_ + 1e-9 >= fixed_delta_) {
      fixed_accumulator_ -= fixed_delta_;
      FixedStep();
    }
  }
  StartPending();
  CallStarted(scene_->scripts_, "Update", &ScriptComponent::Update);
  ResumeRoutines(RoutineWait::Kind::Frames);
  RunPhases();
  CallStarted(scene_->scripts_, "LateUpdate", &ScriptComponent::LateUpdate);
  gui_labels_.clear();
  CallStarted(scene_->scripts_, "OnGUI", &ScriptComponent::OnGUI);
  EndFrame();
}

void Engine::BeginFrame(double unscaled) {
  if (!(unscaled > 0)) unscaled = 0;
  ++frame_count_;
  unscaled_delta_ = unscaled;
  delta_ = unscaled * time_scale_;
  time_ += delta_;
  unscaled_time_ += unscaled;
  last_real_ = clock_();
}

void Engine::StartPending() {
  ForEachScript(scene_->scripts_, [](ScriptComponent* s) {
    if (Lifecycle::awoken(s) && !Lifecycle::started(s) && s->isActiveAndEnabled()) {
      Lifecycle::MarkStarted(s);
      Lifecycle::Call(s, "Start", [s] { s->Start(); });
    }
  });
}

void Engine::FixedStep() {
  in_fixed_step_ = true;
  CallStarted(scene_->scripts_, "FixedUpdate", &ScriptComponent::FixedUpdate);
  StepPhysics();
  ResumeRoutines(RoutineWait::Kind::FixedStep);
  in_fixed_step_ = false;
}

void Engine::ResumeRoutines(RoutineWait::Kind pass) {
  std::vector<std::shared_ptr<Routine::State>> snapshot = routines_;
  for (auto& s : snapshot)
    if (!s->done && RoutineRunner::Ready(*s, pass)) RoutineRunner::Resume(s);
  std::erase_if(routines_, [](auto& s) { return s->done; });
}

Routine Engine::StartRoutine(Routine routine) { return RoutineRunner::Start(std::move(routine), nullptr); }

FramePhase& Engine::AddPhase(std::unique_ptr<FramePhase> phase, int rank) {
  auto at = std::upper_bound(phases_.begin(), phases_.end(), rank, [](int r, const Phase& p) { return r < p.rank; });
  return *phases_.insert(at, Phase{rank, std::move(phase)})->phase;
}

// Over a snapshot: a phase added while the phases run starts with the next frame. (Phases go only at
// quit, never during a frame.)
void Engine::RunPhases() {
  std::vector<FramePhase*> snapshot;
  snapshot.reserve(phases_.size());
  for (auto& p : phases_) snapshot.push_back(p.phase.get());
  for (FramePhase* p : snapshot) {
    try {
      p->Run();
    } catch (const std::exception& e) {
      Log::Exception(std::string("frame phase failed: ") + e.what());
    } catch (...) {
      Log::Exception("frame phase failed: unknown exception");
    }
  }
}

void Engine::QueueDestroy(Object* obj) { pending_destroy_.emplace_back(obj); }

void Engine::EndFrame() {
  for (int round = 0; !pending_destroy_.empty() && round < kMaxDestroyRounds; ++round) {
    auto batch = std::move(pending_destroy_);
    pending_destroy_.clear();
    for (auto& ref : batch) Object::DestroyImmediate(ref.Get());
  }
  in_frame_ = false;
  if (load_requested_) {
    load_requested_ = false;
    DoLoadScene();
  }
  if (quit_requested_) {
    quit_requested_ = false;
    DoQuit();
  }
  std::erase_if(scene_->scripts_, [](auto& r) { return !r; });
  std::erase_if(scene_->colliders_, [](auto& r) { return !r; });
}

void Engine::Pause(bool paused) {
  if (!running_) return;
  ForEachScript(scene_->scripts_, [paused](ScriptComponent* s) {
    if (Lifecycle::awoken(s) && !Lifecycle::destroying(s))
      Lifecycle::Call(s, "OnApplicationPause", [s, paused] { s->OnApplicationPause(paused); });
  });
  if (paused) Prefs::Save();
}

void Engine::Quit() {
  if (!running_ || quitting_) return;
  if (in_frame_) {
    quit_requested_ = true;
    return;
  }
  DoQuit();
}

void Engine::DoQuit() {
  if (quitting_) return;
  quitting_ = true;
  // The quit asked for from outside now runs: its own script calls must not be stopped.
  QuitSignal::Clear();
  ForEachScript(scene_->scripts_, [](ScriptComponent* s) {
    if (Lifecycle::awoken(s) && !Lifecycle::destroying(s))
      Lifecycle::Call(s, "OnApplicationQuit", [s] { s->OnApplicationQuit(); });
  });
  // OnDestroy calls may make new objects; those go too.
  for (int round = 0; !scene_->roots_.empty() && round < kMaxDestroyRounds; ++round) {
    std::vector<Ref<GameObject>> roots(scene_->roots_.begin(), scene_->roots_.end());
    for (auto& ref : roots)
      if (GameObject* go = ref.Get()) Lifecycle::DestroyObject(go);
  }
  pending_destroy_.clear();
  contacts_.clear();
  StopRoutines();
  // Phases go after the objects, moved out first: a phase's destructor may look for the phases.
  auto phases = std::move(phases_);
  phases_.clear();
  phases.clear();
  scene_->scripts_.clear();
  scene_->colliders_.clear();
  Resources::DestroyAll();
  Prefs::Save();
  running_ = false;
}

void Engine::LoadScene(std::string name) {
  if (!running_) return;
  load_name_ = std::move(name);
  if (in_frame_)
    load_requested_ = true;
  else
    DoLoadScene();
}

void Engine::DoLoadScene() {
  std::vector<Ref<GameObject>> roots(scene_->roots_.begin(), scene_->roots_.end());
  for (auto& ref : roots)
    if (GameObject* go = ref.Get(); go && !Lifecycle::persistent(go)) Lifecycle::DestroyObject(go);
  scene_->name_ = load_name_;
}

void Engine::StopRoutines() {
  // Stopping destroys coroutine frames, whose locals may start other routines.
  for (int round = 0; !routines_.empty() && round < kMaxDestroyRounds; ++round) {
    auto all = std::move(routines_);
    routines_.clear();
    for (auto& s : all) RoutineRunner::Stop(s);
  }
  routines_.clear();
}

}  // namespace engine
