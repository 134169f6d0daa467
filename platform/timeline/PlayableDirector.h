// The timeline player: plays a timeline asset on its scene object. The layer is small and exact: mixers
// blend nothing; there is no clip blending, nesting, extrapolation, audio or animation playable.
//
// Graph. Built at Play, Evaluate or RebuildGraph when there is none: for each output track in output
// order that is not muted (itself or a group above it), the track's mixer, then one playable per clip in
// clip order, each with its creation handler. Playing starts the graph (graph-start handlers, in build
// order); a graph that was only evaluated gets none.
//
// Time. A playing player in a game-time mode advances in the timeline frame phase (after Update and the
// tweens) by the frame time times the time scale (GameTime) or the unscaled frame time
// (UnscaledGameTime), times the root speed, and then evaluates; Manual players never advance by
// themselves. The first frame after Play (or a resume) evaluates where the player stands. At the end
// (time >= duration, or < 0 when playing backwards) Hold clamps the time and goes on evaluating there;
// None evaluates at the end and then stops. A disabled or inactive player does not advance.
//
// Evaluation at time t. A clip is active while start <= t < end (its input weight 1, else 0). In order:
//   1. clip-pause for the clips that played and are no longer active,
//   2. clip-play for the active clips that are not playing (both in output order, then clip order),
//   3. the input weights, and the local time of active and just-left clips,
//   4. frame-prepare for every active clip,
//   5. per track: frame-process for its active clips, then its mixer's frame-process (every evaluation,
//      with or without an active clip), each with the track output's generic binding.
// Evaluating a paused or stopped player enters and leaves clips the same way, so scrubbing shows what
// playing shows.
//
// Pause calls clip-pause for the playing clips; playing again (Play or Resume) plays them again at the
// next evaluation. Stop calls clip-pause for the playing clips, graph-stop (when the graph started),
// then destroy for every clip's playable and then every mixer (an activation track applies its
// post-playback state there), drops the graph and resets the time to 0. RebuildGraph does the same
// without touching the time or the play state, and a playing player starts its new graph at once.
// Destroying the player stops it.
//
// Calls made into a player while it builds, evaluates or destroys its graph (a script handler that
// stops it) are queued and run in order when that returns. A handler that throws is logged and the rest
// goes on. A graph holds its player and asset by handle: once the asset is destroyed no frame handler
// runs any more (at the player's next call its graph is torn down), so behaviours may read the asset's
// tracks and clips in their frame handlers.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/timeline/Exposed.h"
#include "platform/timeline/Playable.h"
#include "platform/timeline/Timeline.h"

namespace timeline {

enum class DirectorUpdateMode { GameTime, UnscaledGameTime, Manual };
enum class DirectorWrapMode { Hold, None };
enum class PlayState { Stopped, Playing, Paused };

class PlayableDirector final : public engine::ScriptComponent {
 public:
  ~PlayableDirector() override;

  TimelineAsset* playableAsset() const { return asset_.Get(); }
  // Another asset stops the player first.
  void SetPlayableAsset(TimelineAsset* asset);
  DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
  DirectorWrapMode extrapolationMode = DirectorWrapMode::Hold;

  double time() const { return time_; }
  // Throws std::invalid_argument for a time that is not finite.
  void SetTime(double seconds);
  // The asset's duration; 0 without one.
  double duration() const;
  PlayState state() const { return state_; }

  // Nothing without an asset.
  void Play();
  void Pause();
  // Plays a paused player; nothing otherwise.
  void Resume();
  void Stop();
  // Evaluates at the current time (building the graph when there is none); nothing without an asset.
  void Evaluate();
  void RebuildGraph();
  // Null without a graph.
  PlayableGraph* playableGraph() const { return graph_.get(); }

  // The object an output's source (a track) is bound to; null clears it. Throws std::invalid_argument
  // for a null key.
  void SetGenericBinding(engine::Object* key, engine::Object* value);
  engine::Object* GetGenericBinding(const engine::Object* key) const;
  // The exposed-reference table that clip assets resolve through; null clears a name.
  void SetReferenceValue(std::string_view name, engine::Object* value);
  engine::Object* GetReferenceValue(std::string_view name) const { return references_.Get(name); }
  void ClearReferenceValue(std::string_view name) { references_.Clear(name); }
  const ExposedReferenceTable& references() const { return references_; }

  void Awake() override;
  void OnDestroy() override;

  // The timeline phase's step (see above).
  void Tick();

 private:
  friend class PlayableGraph;

  // Runs `op` now, or after the build, evaluation or destruction under way. `op` gets the player's life
  // token, and touches nothing of the player once a handler ended it. The steps below return false
  // (or do nothing more) then.
  void Run(std::function<void(const engine::Life&)> op);
  void PlayNow(const engine::Life& life);
  void DoStop(const engine::Life& life);
  bool DropGraph(const engine::Life& life);
  // Builds the graph when there is none; false without an asset or when the build ended the player or
  // its graph.
  bool EnsureGraph(const engine::Life& life);
  // Tears down a graph whose asset is gone; true then.
  bool AssetGone(const engine::Life& life);

  engine::Ref<TimelineAsset> asset_;
  std::shared_ptr<PlayableGraph> graph_;
  double time_ = 0;
  PlayState state_ = PlayState::Stopped;
  bool fresh_ = false;  // playing, and not evaluated since
  bool busy_ = false;   // building, evaluating or destroying
  std::deque<std::function<void(const engine::Life&)>> queued_;
  std::unordered_map<int64_t, engine::Ref<engine::Object>> bindings_;  // by instance id of the source
  uint64_t binding_version_ = 1;
  ExposedReferenceTable references_;
};

const engine::FieldTable& PlayableDirectorFields();

}  // namespace timeline

namespace engine {
template <>
struct EnumNames<timeline::DirectorUpdateMode> {
  static constexpr std::pair<const char*, timeline::DirectorUpdateMode> values[] = {
      {"GameTime", timeline::DirectorUpdateMode::GameTime},
      {"UnscaledGameTime", timeline::DirectorUpdateMode::UnscaledGameTime},
      {"Manual", timeline::DirectorUpdateMode::Manual}};
};
template <>
struct EnumNames<timeline::DirectorWrapMode> {
  static constexpr std::pair<const char*, timeline::DirectorWrapMode> values[] = {
      {"Hold", timeline::DirectorWrapMode::Hold}, {"None", timeline::DirectorWrapMode::None}};
};
}  // namespace engine
