// Playables: what a timeline player builds from its asset and evaluates. A graph holds one mixer per
// track and, as the mixer's inputs, one playable per clip; each playable has a behaviour whose handlers
// the graph calls (PlayableDirector.h says when). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/timeline/Exposed.h"

namespace timeline {

class PlayableBehaviour;
class PlayableDirector;
class PlayableGraph;
class TimelineAsset;
class TrackAsset;

struct FrameData {
  // Seconds the playhead moved for this evaluation (the frame time times the root speed); 0 when the
  // player was evaluated where it stands.
  double deltaTime = 0;
  // The playable's weight as an input of its mixer; 1 for a mixer.
  float weight = 0;
};

// A handle to a playable of a graph; valid while the graph lives (during its handlers).
class Playable {
 public:
  Playable() = default;

  bool IsValid() const { return graph_ != nullptr; }
  // A clip's local time: the player's time minus the clip's start, within [0, the clip's duration]
  // (set while the clip is active and when it is left; 0 before it was first entered). 0 for a mixer.
  double GetTime() const;
  // A clip's duration; 0 for a mixer.
  double GetDuration() const;
  int GetInputCount() const;
  // Invalid out of range.
  Playable GetInput(int index) const;
  // 1 while that input's clip is active, else 0; 0 out of range.
  float GetInputWeight(int index) const;
  PlayableBehaviour* GetBehaviour() const;
  template <class T>
  T* GetBehaviour() const {
    return dynamic_cast<T*>(GetBehaviour());
  }
  PlayableGraph* GetGraph() const { return graph_; }

 private:
  friend class PlayableGraph;
  Playable(PlayableGraph* graph, int node) : graph_(graph), node_(node) {}
  PlayableGraph* graph_ = nullptr;
  int node_ = -1;
};

// The handlers of a playable. A behaviour is shared: the graph holds it, and whatever must outlive the
// graph (a pending load's completion) may hold it too, through shared_from_this().
class PlayableBehaviour : public std::enable_shared_from_this<PlayableBehaviour> {
 public:
  virtual ~PlayableBehaviour();

  virtual void OnPlayableCreate(Playable) {}
  virtual void OnGraphStart(Playable) {}
  virtual void OnGraphStop(Playable) {}
  virtual void OnBehaviourPlay(Playable, const FrameData&) {}
  virtual void OnBehaviourPause(Playable, const FrameData&) {}
  virtual void PrepareFrame(Playable, const FrameData&) {}
  // `playerData` is the generic binding of the track's output (PlayableDirector::SetGenericBinding).
  virtual void ProcessFrame(Playable, const FrameData&, engine::Object* playerData) {}
  virtual void OnPlayableDestroy(Playable) {}
};

// The graph of one player and one asset, made by the player (at play, evaluate or rebuild) and destroyed
// when it stops or rebuilds.
class PlayableGraph : public std::enable_shared_from_this<PlayableGraph> {
 public:
  PlayableGraph(PlayableDirector& director, TimelineAsset& asset);
  ~PlayableGraph();
  PlayableGraph(const PlayableGraph&) = delete;
  PlayableGraph& operator=(const PlayableGraph&) = delete;

  // A new playable of `behaviour` (none: a behaviour with no handlers) with `inputCount` inputs, whose
  // creation handler runs now. Tracks and clip assets call it from their Create functions.
  Playable Create(std::shared_ptr<PlayableBehaviour> behaviour, int inputCount = 0);

  // The player's exposed-reference table; null once the player is gone.
  const ExposedReferenceTable* GetResolver() const;
  // Null once the player is gone.
  PlayableDirector* GetDirector() const;
  // The mixer of `track`; invalid when the track has none in this graph (a group, or muted).
  Playable GetTrackMixer(const TrackAsset* track) const;

  // The speed of the root playable: the player's time advances by the frame time times this (1 for a new
  // graph; negative values play backwards).
  double GetRootSpeed() const { return root_speed_; }
  void SetRootSpeed(double speed) { root_speed_ = speed; }

 private:
  friend class Playable;
  friend class PlayableDirector;

  struct Node {
    std::shared_ptr<PlayableBehaviour> behaviour;
    std::vector<int> inputs;  // node indexes, for mixers
    double start = 0, end = 0, duration = 0;
    double localTime = 0;
    float weight = 0;
  };
  // One output track in the graph: its mixer and, per input, the clip timing copied at build.
  struct Track {
    int mixer = -1;
    const TrackAsset* asset = nullptr;  // only compared, never read after the build
    int64_t bindingKey = 0;             // instance id of the track, the key of its generic binding
    std::vector<int> byStart;           // input positions ordered by clip start
    std::vector<double> starts;         // clip starts in that order
    std::vector<double> maxEnd;         // the latest end among byStart[0..i]
    std::vector<int> playing;           // input positions whose clip played and did not pause, ascending
    std::vector<int> next;              // scratch: the positions active at the evaluated time
    std::vector<int> left;              // scratch: the positions left by this evaluation
    engine::Ref<engine::Object> binding;  // cached generic binding
    uint64_t bindingVersion = 0;
  };

  // The player's calls.
  void Build();
  void Start();
  void Evaluate(double time, double deltaTime);
  void PausePlaying();
  void PauseAll();
  // Clip-pause for playing clips, graph stop (when started) and destroy: the graph's end.
  void Teardown();

  // The player and the asset are alive; the asset's parts may then be read.
  bool Alive() const { return director_ && asset_; }
  // Runs one handler; logs what it throws. False when the player or the asset went away in it.
  template <class F>
  bool Call(const char* what, F&& f);
  class Hold;
  void ActiveAt(Track& t, double time);
  engine::Object* Binding(Track& t);
  void Destroy();

  engine::Ref<PlayableDirector> director_;
  engine::Ref<TimelineAsset> asset_;
  engine::Ref<engine::GameObject> owner_;
  std::string owner_name_;  // for log lines after the owner is gone
  std::vector<Node> nodes_;
  std::vector<Track> tracks_;  // in output order
  double root_speed_ = 1;
  bool started_ = false;
  bool destroyed_ = false;
};

inline double Playable::GetTime() const { return graph_ ? graph_->nodes_[node_].localTime : 0; }

}  // namespace timeline
