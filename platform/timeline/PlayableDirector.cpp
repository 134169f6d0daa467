/*
 * Turns player calls and frame ticks into operations on one timeline graph. Each operation that
 * touches the graph is a closure handed to Run, which executes it at once or queues it behind the
 * one under way, so operations never nest. Graph handlers may destroy the player in the middle of
 * a step, so the steps consult the life token before they touch members again. Tick, called by the
 * frame phase, advances the time and evaluates the graph there.
 */
#include "platform/timeline/PlayableDirector.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace timeline {

namespace {

// The engine's timeline phase: every player of the running engine, in the order they awoke.
class TimelinePhase final : public engine::FramePhase {
 public:
  // The phase is added on first demand. Without a running engine the result is null and Awake
  // registers nothing, so the phase never ticks that player.
  static TimelinePhase* Current() {
    engine::Engine* e = engine::Engine::Current();
    if (!e || !e->isRunning()) return nullptr;
    if (auto* p = e->FindPhase<TimelinePhase>()) return p;
    return static_cast<TimelinePhase*>(&e->AddPhase(std::make_unique<TimelinePhase>(), kTimelines));
  }

  void Add(PlayableDirector* d) { players_.emplace_back(d); }

  void Run() override {
    // Players made during the pass wait for the next frame.
    for (size_t i = 0, n = players_.size(); i < n; ++i)
      if (PlayableDirector* d = players_[i].Get()) d->Tick();
    // Dead handles go only after the pass, because erasing inside the loop would shift the indexes
    // of players still to be ticked.
    std::erase_if(players_, [](const engine::Ref<PlayableDirector>& r) { return !r; });
  }

 private:
  std::vector<engine::Ref<PlayableDirector>> players_;
};

}  // namespace

PlayableDirector::~PlayableDirector() = default;

void PlayableDirector::Awake() {
  if (TimelinePhase* p = TimelinePhase::Current()) p->Add(this);
}

void PlayableDirector::OnDestroy() {
  // Destroyed by one of its own handlers, the player leaves its graph to the call under way, which tears
  // it down when that handler returns.
  if (!busy_) Stop();
}

void PlayableDirector::Run(std::function<void(const engine::Life&)> op) {
  if (busy_) {
    queued_.push_back(std::move(op));
    return;
  }
  // A handler may destroy the player outright: nothing of it is touched once its life ended.
  std::shared_ptr<engine::Life> life = LifeToken();
  busy_ = true;
  op(*life);
  // busy_ stays set while the queue drains, so whatever a drained operation queues joins the end.
  // A handler that calls Stop and then Play during an evaluation still reads the old state(); once
  // the evaluation returns, Stop runs, then Play.
  while (life->alive && !queued_.empty()) {
    auto next = std::move(queued_.front());
    queued_.pop_front();
    next(*life);
  }
  if (life->alive) busy_ = false;
}

bool PlayableDirector::AssetGone(const engine::Life& life) {
  // True makes the caller give up, also when the teardown ended the player, so no member is read
  // afterwards.
  if (asset_ || !graph_) return false;
  DoStop(life);
  return true;
}

bool PlayableDirector::EnsureGraph(const engine::Life& life) {
  if (!asset_) return false;
  if (graph_) return true;
  auto g = std::make_shared<PlayableGraph>(*this, *asset_.Get());
  graph_ = g;
  g->Build();
  // The local g keeps the graph alive through its own build. life.alive must be tested first,
  // since graph_ belongs to a player that may be gone.
  return life.alive && graph_ == g;
}

bool PlayableDirector::DropGraph(const engine::Life& life) {
  // Detached before the teardown, so handlers running in it already find playableGraph() null,
  // while g keeps the graph alive until they are done.
  std::shared_ptr<PlayableGraph> g = std::move(graph_);
  graph_.reset();
  if (g) g->Teardown();
  return life.alive;
}

void PlayableDirector::DoStop(const engine::Life& life) {
  if (!DropGraph(life)) return;
  state_ = PlayState::Stopped;
  fresh_ = false;
  time_ = 0;
}

void PlayableDirector::SetPlayableAsset(TimelineAsset* asset) {
  Run([this, ref = engine::Ref<TimelineAsset>(asset)](const engine::Life& life) {
    // Setting the same asset changes nothing. Null is let through when a graph remains from a
    // destroyed asset, so that DoStop still tears it down.
    if (ref == asset_.Get() && (asset_ || !graph_)) return;
    DoStop(life);
    if (life.alive) asset_ = ref;
  });
}

void PlayableDirector::SetTime(double seconds) {
  if (!std::isfinite(seconds)) throw std::invalid_argument("a timeline player's time must be finite");
  // The check above throws to the caller, whereas the assignment may be queued: a time set by a
  // handler does not alter the evaluation in progress.
  Run([this, seconds](const engine::Life&) { time_ = seconds; });
}

double PlayableDirector::duration() const {
  TimelineAsset* a = asset_.Get();
  return a ? a->duration() : 0;
}

void PlayableDirector::Play() {
  Run([this](const engine::Life& life) { PlayNow(life); });
}

void PlayableDirector::PlayNow(const engine::Life& life) {
  if (AssetGone(life) || state_ == PlayState::Playing || !EnsureGraph(life)) return;
  // Set before Start, so graph-start handlers read the state as Playing.
  state_ = PlayState::Playing;
  fresh_ = true;
  std::shared_ptr<PlayableGraph> g = graph_;
  g->Start();
}

void PlayableDirector::Resume() {
  Run([this](const engine::Life& life) {
    if (state_ == PlayState::Paused) PlayNow(life);
  });
}

void PlayableDirector::Pause() {
  Run([this](const engine::Life& life) {
    if (AssetGone(life) || state_ != PlayState::Playing) return;
    state_ = PlayState::Paused;
    fresh_ = false;
    std::shared_ptr<PlayableGraph> g = graph_;
    g->PausePlaying();
  });
}

void PlayableDirector::Stop() {
  Run([this](const engine::Life& life) { DoStop(life); });
}

void PlayableDirector::Evaluate() {
  Run([this](const engine::Life& life) {
    if (AssetGone(life) || !EnsureGraph(life)) return;
    std::shared_ptr<PlayableGraph> g = graph_;
    // fresh_ is left alone, so an Evaluate between Play and the first tick does not use up the
    // frame that runs without advancing.
    g->Evaluate(time_, 0);
  });
}

void PlayableDirector::RebuildGraph() {
  Run([this](const engine::Life& life) {
    // A paused or stopped player also ends up with a new graph, but an unstarted one.
    if (AssetGone(life) || !DropGraph(life) || !EnsureGraph(life) || state_ != PlayState::Playing) return;
    std::shared_ptr<PlayableGraph> g = graph_;
    g->Start();
  });
}

void PlayableDirector::Tick() {
  if (state_ != PlayState::Playing || timeUpdateMode == DirectorUpdateMode::Manual || !isActiveAndEnabled()) return;
  const double frame = timeUpdateMode == DirectorUpdateMode::GameTime ? engine::Time::deltaTime()
                                                                      : engine::Time::unscaledDeltaTime();
  Run([this, frame](const engine::Life& life) {
    // Tested again because a Tick made inside a handler is queued, and an operation ahead of it
    // may have stopped the player.
    if (AssetGone(life) || state_ != PlayState::Playing || !graph_) return;
    double delta = 0;
    if (fresh_)
      fresh_ = false;
    else
      delta = frame * graph_->GetRootSpeed();
    time_ += delta;
    const double end = duration();
    // With duration 5, time 4.99 and a step of 0.02, the sum 5.01 is clamped to 5 and evaluated
    // there with the delta still 0.02. Backwards, 0.01 becomes -0.01 and is clamped to 0; landing
    // exactly on 0 does not count as past.
    const bool past = time_ >= end || time_ < 0;
    if (past) time_ = time_ < 0 ? 0 : end;
    std::shared_ptr<PlayableGraph> g = graph_;
    g->Evaluate(time_, delta);
    // This stop comes before anything the handlers queued, so a Play called in the last evaluation
    // restarts the player from 0. The mode is read only now, so a handler can still switch it to
    // Hold.
    if (life.alive && past && extrapolationMode == DirectorWrapMode::None && graph_ == g) DoStop(life);
  });
}

void PlayableDirector::SetGenericBinding(engine::Object* key, engine::Object* value) {
  if (!key) throw std::invalid_argument("a generic binding needs the output's source as its key");
  if (value)
    bindings_[key->GetInstanceID()] = engine::Ref<engine::Object>(value);
  else
    bindings_.erase(key->GetInstanceID());
  // Tracks of the graph cache their binding with a version; a new number marks those copies as
  // stale.
  ++binding_version_;
}

engine::Object* PlayableDirector::GetGenericBinding(const engine::Object* key) const {
  if (!key) return nullptr;
  auto it = bindings_.find(key->GetInstanceID());
  // Null can also mean that the bound object has since been destroyed.
  return it == bindings_.end() ? nullptr : it->second.Get();
}

void PlayableDirector::SetReferenceValue(std::string_view name, engine::Object* value) { references_.Set(name, value); }

const engine::FieldTable& PlayableDirectorFields() {
  // The asset goes through its setter, so a record that changes it stops the player just as a call
  // does; the two modes are plain members.
  static const engine::FieldTable t = engine::Fields<PlayableDirector>()
                                          .Add<&engine::Behaviour::SetEnabled>("enabled")
                                          .Add<&PlayableDirector::SetPlayableAsset>("playableAsset")
                                          .Add<&PlayableDirector::timeUpdateMode>("timeUpdateMode")
                                          .Add<&PlayableDirector::extrapolationMode>("extrapolationMode")
                                          .table;
  return t;
}

namespace {
const engine::DeclareKind<PlayableDirector> kPlayableDirectorKind("PlayableDirector", PlayableDirectorFields());
}

}  // namespace timeline
