/*
 * Builds and plays the graph of one timeline. Build makes a mixer node for each unmuted track and
 * a node for each of its clips, Start announces the graph, Evaluate moves clips in and out of play
 * for a given time, and Teardown pauses, stops and destroys them. Nodes are named by their index
 * in nodes_, both in Playable handles and in a mixer's inputs. Behaviour handlers run through
 * Call, which logs their exceptions and reports whether the graph may go on; Hold keeps the graph
 * in memory meanwhile.
 */
#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/Log.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/timeline/Playable.h"
#include "platform/timeline/Timeline.h"

namespace timeline {

PlayableBehaviour::~PlayableBehaviour() = default;

// ---- handles

double Playable::GetDuration() const { return graph_ ? graph_->nodes_[node_].duration : 0; }
// A default-made handle has no graph, so queries on it give 0, an empty handle or null instead of
// touching a node.
int Playable::GetInputCount() const { return graph_ ? static_cast<int>(graph_->nodes_[node_].inputs.size()) : 0; }

Playable Playable::GetInput(int index) const {
  if (index < 0 || index >= GetInputCount()) return {};
  return {graph_, graph_->nodes_[node_].inputs[index]};
}

float Playable::GetInputWeight(int index) const {
  if (index < 0 || index >= GetInputCount()) return 0;
  return graph_->nodes_[graph_->nodes_[node_].inputs[index]].weight;
}

PlayableBehaviour* Playable::GetBehaviour() const { return graph_ ? graph_->nodes_[node_].behaviour.get() : nullptr; }

// ---- the graph

PlayableGraph::PlayableGraph(PlayableDirector& director, TimelineAsset& asset)
    : director_(&director), asset_(&asset), owner_(director.gameObject()), owner_name_(director.GetName()) {}

PlayableGraph::~PlayableGraph() = default;

Playable PlayableGraph::Create(std::shared_ptr<PlayableBehaviour> behaviour, int inputCount) {
  // A plain behaviour stands in for a missing one, so the passes can call nodes_[i].behaviour
  // without a null check.
  if (!behaviour) behaviour = std::make_shared<PlayableBehaviour>();
  Node n;
  n.behaviour = std::move(behaviour);
  // -1 marks an input with no node yet; Build fills it in.
  n.inputs.assign(static_cast<size_t>(std::max(inputCount, 0)), -1);
  nodes_.push_back(std::move(n));
  Playable p(this, static_cast<int>(nodes_.size()) - 1);
  // Runs before Build has set the clip's times or linked it to its mixer, so the handler cannot
  // rely on either.
  Call("creation", [&] { nodes_[p.node_].behaviour->OnPlayableCreate(p); });
  return p;
}

// Null once the player is gone, which ExposedReference::Resolve accepts.
const ExposedReferenceTable* PlayableGraph::GetResolver() const {
  PlayableDirector* d = director_.Get();
  return d ? &d->references() : nullptr;
}

PlayableDirector* PlayableGraph::GetDirector() const { return director_.Get(); }

// Gives an empty handle for muted tracks and, during Build, for the track still being built, since
// that one joins tracks_ last.
Playable PlayableGraph::GetTrackMixer(const TrackAsset* track) const {
  for (const Track& t : tracks_)
    if (t.asset == track) return {const_cast<PlayableGraph*>(this), t.mixer};
  return {};
}

// Held through every call that runs handlers: keeps the graph while a handler drops the player's hold on
// it, and tears down a graph whose player a handler destroyed.
class PlayableGraph::Hold {
 public:
  // shared_from_this needs the graph to be owned by a shared_ptr already, so no Hold can be made
  // in the constructor.
  explicit Hold(PlayableGraph& g) : self_(g.shared_from_this()) {}
  ~Hold() {
    // Holds may nest; destroyed_ keeps the outer ones from tearing down again.
    if (!self_->director_ && !self_->destroyed_) self_->Teardown();
  }

 private:
  std::shared_ptr<PlayableGraph> self_;
};

// Returns Alive() and not whether f succeeded: a handler that throws is logged and the pass goes
// on. Build, Start and Evaluate stop on false, while the teardown steps ignore it so that the
// remaining handlers still run.
template <class F>
bool PlayableGraph::Call(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    engine::Log::Error("timeline of " + owner_name_ + ": " + what + " handler failed: " + e.what());
  } catch (...) {
    engine::Log::Error("timeline of " + owner_name_ + ": " + what + " handler failed");
  }
  return Alive();
}

namespace {
bool MutedUp(const TrackAsset* t) {
  for (; t; t = t->parent())
    if (t->muted()) return true;
  return false;
}
}  // namespace

void PlayableGraph::Build() {
  Hold hold(*this);
  TimelineAsset* asset = asset_.Get();
  engine::GameObject* owner = owner_.Get();
  for (TrackAsset* track : asset->outputTracks()) {
    if (MutedUp(track)) continue;
    const auto& clips = track->clips();
    const int n = static_cast<int>(clips.size());
    Playable mixer;
    try {
      mixer = track->CreateTrackMixer(*this, owner, n);
    } catch (const std::exception& e) {
      engine::Log::Error("timeline of " + owner_name_ + ": track " + track->GetName() + " made no mixer: " + e.what());
    }
    if (!Alive()) return;
    // A mixer that is missing, from another graph or with the wrong number of inputs is replaced,
    // because the loop below writes inputs[0] to inputs[n - 1]. A refused mixer made in this graph
    // stays in nodes_ and still gets the graph's start, stop and destroy calls.
    if (mixer.graph_ != this || static_cast<int>(nodes_[mixer.node_].inputs.size()) != n) mixer = Create(nullptr, n);
    if (!Alive()) return;
    Track t;
    t.mixer = mixer.node_;
    t.asset = track;
    t.bindingKey = track->GetInstanceID();
    nodes_[t.mixer].weight = 1;
    for (int i = 0; i < n; ++i) {
      const TimelineClip& clip = *clips[i];
      Playable p;
      try {
        p = clip.asset() ? clip.asset()->CreatePlayable(*this, owner) : Create(nullptr);
      } catch (const std::exception& e) {
        engine::Log::Error("timeline of " + owner_name_ + ": clip " + clip.displayName() + " made no playable: " +
                           e.what());
      }
      if (!Alive()) return;
      if (p.graph_ != this) p = Create(nullptr);
      if (!Alive()) return;
      // Taken only after the calls above, which may add to nodes_.
      Node& node = nodes_[p.node_];
      node.start = clip.start();
      node.end = clip.end();
      node.duration = clip.duration();
      nodes_[t.mixer].inputs[i] = p.node_;
    }
    t.byStart.resize(n);
    for (int i = 0; i < n; ++i) t.byStart[i] = i;
    std::stable_sort(t.byStart.begin(), t.byStart.end(),
                     [&](int a, int b) { return clips[a]->start() < clips[b]->start(); });
    // maxEnd[j] is the latest end among the first j + 1 clips by start, which tells ActiveAt when
    // no earlier clip can still run.
    double latest = -1;
    for (int i : t.byStart) {
      t.starts.push_back(clips[i]->start());
      latest = std::max(latest, clips[i]->end());
      t.maxEnd.push_back(latest);
    }
    tracks_.push_back(std::move(t));
  }
}

void PlayableGraph::Start() {
  if (started_ || destroyed_) return;
  Hold hold(*this);
  // Set before the handlers run, so a nested Start does nothing and a teardown part way through
  // still sends graph-stop.
  started_ = true;
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (!Call("graph-start", [&] { nodes_[i].behaviour->OnGraphStart({this, static_cast<int>(i)}); })) return;
}

// The input positions active at `time`, ascending, into t.next.
void PlayableGraph::ActiveAt(Track& t, double time) {
  t.next.clear();
  const Node& mixer = nodes_[t.mixer];
  // Clips starting after `time` cannot be active; of the others, walk back while one may still run.
  int k = static_cast<int>(std::upper_bound(t.starts.begin(), t.starts.end(), time) - t.starts.begin());
  // Clips cover [start, end). With clips 0-3, 3-6 and 6-9 at time 6, the last is active, then
  // maxEnd 6 is not above 6 and the walk stops. A long early clip keeps maxEnd high, so it is
  // still found behind shorter ones.
  for (int j = k - 1; j >= 0 && t.maxEnd[j] > time; --j) {
    const int pos = t.byStart[j];
    if (nodes_[mixer.inputs[pos]].end > time) t.next.push_back(pos);
  }
  // Found in start order, but the comparison and binary searches in Evaluate need ascending
  // positions.
  if (t.next.size() > 1) std::sort(t.next.begin(), t.next.end());
}

// The bound object is looked up again only when the director's version differs from the cached
// one, so a change to bindings_ must also change binding_version_.
engine::Object* PlayableGraph::Binding(Track& t) {
  PlayableDirector* d = director_.Get();
  if (t.bindingVersion != d->binding_version_) {
    t.bindingVersion = d->binding_version_;
    auto it = d->bindings_.find(t.bindingKey);
    t.binding = it == d->bindings_.end() ? engine::Ref<engine::Object>() : it->second;
  }
  return t.binding.Get();
}

void PlayableGraph::Evaluate(double time, double deltaTime) {
  if (destroyed_ || !Alive()) return;
  Hold hold(*this);
  for (Track& t : tracks_) ActiveAt(t, time);

  // Left, then entered, each in output order and clip order. `playing` follows each call, so that a
  // teardown after a failed one pauses exactly the clips still playing.
  for (Track& t : tracks_) {
    // Cleared even when nothing changes, or the weight pass would handle last frame's leavers
    // again.
    t.left.clear();
    if (t.playing == t.next) continue;  // the usual frame: the same clips as before
    // k stays put after an erase, as the next clip slides into its place. From {0, 1} to {1, 2}, 0
    // is paused here and 2 is played in the next loop.
    for (size_t k = 0; k < t.playing.size();) {
      const int pos = t.playing[k];
      if (std::binary_search(t.next.begin(), t.next.end(), pos)) {
        ++k;
        continue;
      }
      t.playing.erase(t.playing.begin() + static_cast<std::ptrdiff_t>(k));
      t.left.push_back(pos);
      const int idx = nodes_[t.mixer].inputs[pos];
      if (!Call("clip-pause", [&] { nodes_[idx].behaviour->OnBehaviourPause({this, idx}, {deltaTime, 0}); })) return;
    }
  }
  for (Track& t : tracks_) {
    if (t.playing.size() == t.next.size()) continue;  // nothing entered: playing is a part of next
    for (int pos : t.next) {
      auto at = std::lower_bound(t.playing.begin(), t.playing.end(), pos);
      if (at != t.playing.end() && *at == pos) continue;
      t.playing.insert(at, pos);
      const int idx = nodes_[t.mixer].inputs[pos];
      if (!Call("clip-play", [&] { nodes_[idx].behaviour->OnBehaviourPlay({this, idx}, {deltaTime, 1}); })) return;
    }
  }
  // Weights and times are set for all tracks before any prepare or process handler runs, so those
  // see one consistent frame; pause and play handlers still see the old values.
  for (Track& t : tracks_) {
    const std::vector<int>& inputs = nodes_[t.mixer].inputs;
    for (int pos : t.left) {
      Node& n = nodes_[inputs[pos]];
      n.weight = 0;
      // A clip with start 2 and duration 3 left at time 9 ends on 3, its last moment; left by
      // jumping back to 1, it ends on 0.
      n.localTime = std::clamp(time - n.start, 0.0, n.duration);
    }
    for (int pos : t.playing) {
      Node& n = nodes_[inputs[pos]];
      n.weight = 1;
      n.localTime = time - n.start;
    }
  }
  for (Track& t : tracks_) {
    for (int pos : t.playing) {
      const int idx = nodes_[t.mixer].inputs[pos];
      if (!Call("frame-prepare", [&] { nodes_[idx].behaviour->PrepareFrame({this, idx}, {deltaTime, 1}); })) return;
    }
  }
  for (Track& t : tracks_) {
    // Fetched after the earlier passes, so a binding changed by their handlers counts in this
    // frame.
    engine::Object* bound = Binding(t);
    for (int pos : t.playing) {
      const int idx = nodes_[t.mixer].inputs[pos];
      if (!Call("frame-process", [&] { nodes_[idx].behaviour->ProcessFrame({this, idx}, {deltaTime, 1}, bound); }))
        return;
    }
    // The mixer comes after its clips so it can use their results, and runs even when none is
    // playing.
    const int m = t.mixer;
    if (!Call("frame-process", [&] { nodes_[m].behaviour->ProcessFrame({this, m}, {deltaTime, 1}, bound); })) return;
  }
}

// The graph stays usable: playing is now empty, so the next Evaluate plays the active clips again.
void PlayableGraph::PausePlaying() {
  Hold hold(*this);
  PauseAll();
}

void PlayableGraph::PauseAll() {
  for (Track& t : tracks_) {
    std::vector<int> playing;
    // Emptied before the handlers run, so a nested pause does not reach the same clips twice.
    playing.swap(t.playing);
    for (int pos : playing) {
      const int idx = nodes_[t.mixer].inputs[pos];
      nodes_[idx].weight = 0;
      // The handlers of a graph being torn down run even after its asset went away: they only touch
      // their own state.
      Call("clip-pause", [&] { nodes_[idx].behaviour->OnBehaviourPause({this, idx}, {0, 0}); });
    }
  }
}

void PlayableGraph::Teardown() {
  if (destroyed_) return;
  // Keeps the graph until Destroy returns, even if a handler drops the last other hold.
  auto self = shared_from_this();
  destroyed_ = true;  // no second teardown from a handler's end
  PauseAll();
  if (started_)
    for (size_t i = 0; i < nodes_.size(); ++i)
      Call("graph-stop", [&] { nodes_[i].behaviour->OnGraphStop({this, static_cast<int>(i)}); });
  Destroy();
}

void PlayableGraph::Destroy() {
  // Sorted for the binary search. If one track has mixer 0 and clips 1 and 2, and the next mixer 3
  // and clip 4, the order is 1, 2, 4, 0, 3, so a mixer outlives its inputs.
  std::vector<int> mixers;
  for (const Track& t : tracks_) mixers.push_back(t.mixer);
  std::sort(mixers.begin(), mixers.end());
  // Clips first, then mixers, each in build order.
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (!std::binary_search(mixers.begin(), mixers.end(), static_cast<int>(i)))
      Call("destroy", [&] { nodes_[i].behaviour->OnPlayableDestroy({this, static_cast<int>(i)}); });
  for (int m : mixers) Call("destroy", [&] { nodes_[m].behaviour->OnPlayableDestroy({this, m}); });
}

}  // namespace timeline
