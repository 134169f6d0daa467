// Timeline assets: root tracks (groups hold further tracks), each output track with its clips, each clip
// with its asset; the outputs that players bind; the duration. Records of the asset catalog describe them
// (platform/catalog/TIMELINE.md, read by Record.h); tests build them with the same calls:
//
//   auto* t = engine::Resources::Create<timeline::TimelineAsset>("skill_01");
//   auto& g = t->CreateTrack<timeline::GroupTrack>("target1");
//   auto& fx = t->CreateTrack<timeline::ActivationTrack>("fx", &g);
//   fx.CreateClip<MyClip>(2.0, 1.0, "boom").speed = 3;
//
// Tracks and clip assets are engine objects owned by their asset (their handles read as none once it is
// destroyed). Main thread only.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resource.h"
#include "platform/timeline/Playable.h"

namespace timeline {

class GroupTrack;
class TimelineAsset;

// What a clip plays: its playable comes from here. Field look-up by name covers the fields its kind
// declares (Kinds.h).
class ClipAsset : public engine::Object {
 public:
  ~ClipAsset() override;
  // A playable of the clip in `graph`; `owner` is the player's scene object. The base makes one with no
  // handlers.
  virtual Playable CreatePlayable(PlayableGraph& graph, engine::GameObject* owner);

  // The exposed name held by the public field `field` (Kinds.h). Throws std::invalid_argument when the
  // asset has no field of that name, or the field holds no exposed reference.
  const std::string& ExposedNameOf(std::string_view field) const;
  // Whether the asset's kind declares a public field of that name.
  bool HasField(std::string_view field) const;
};

// A clip asset that is its own behaviour: its playable is a new T holding a copy of the asset's
// Settings, so that each playable works on its own copy and keeps its own run-time state.
template <class T, class Settings>
class SelfContainedClip : public ClipAsset, public PlayableBehaviour, public Settings {
 public:
  Playable CreatePlayable(PlayableGraph& graph, engine::GameObject*) override {
    auto copy = std::make_shared<T>();
    static_cast<Settings&>(*copy) = static_cast<const Settings&>(*this);
    return graph.Create(std::move(copy));
  }
};

class TimelineClip {
 public:
  double start() const { return start_; }
  double duration() const { return duration_; }
  double end() const { return start_ + duration_; }
  const std::string& displayName() const { return display_name_; }
  // Null for a clip without an asset (it plays a playable with no handlers).
  ClipAsset* asset() const { return asset_.get(); }
  TrackAsset& parentTrack() const { return *track_; }

 private:
  friend class TrackAsset;
  TrackAsset* track_ = nullptr;
  double start_ = 0, duration_ = 0;
  std::string display_name_;
  std::unique_ptr<ClipAsset> asset_;
};

class TrackAsset : public engine::Object {
 public:
  ~TrackAsset() override;

  // Stored on the asset, so every player of it sees it; read when a graph is built. A track is left
  // out of the graph when it, or a group above it, is muted.
  bool muted() const { return muted_; }
  void SetMuted(bool muted) { muted_ = muted; }
  // The group that directly holds the track; null at the root.
  GroupTrack* parent() const { return parent_; }
  TimelineAsset* timelineAsset() const { return timeline_; }
  const std::vector<std::unique_ptr<TimelineClip>>& clips() const { return clips_; }
  // Whether the track has an output (every kind but groups).
  virtual bool IsOutput() const { return true; }

  // The track's mixer in `graph`, with one input per clip; `owner` is the player's scene object. The
  // base makes one with no handlers.
  virtual Playable CreateTrackMixer(PlayableGraph& graph, engine::GameObject* owner, int inputCount);

  // A clip from `start` for `duration` seconds (both >= 0 and finite, else std::invalid_argument).
  TimelineClip& AddClip(double start, double duration, std::string displayName, std::unique_ptr<ClipAsset> asset);
  template <class A>
  A& CreateClip(double start, double duration, std::string displayName = "") {
    auto a = std::make_unique<A>();
    A& ref = *a;
    AddClip(start, duration, std::move(displayName), std::move(a));
    return ref;
  }

 protected:
  TrackAsset() = default;

 private:
  friend class TimelineAsset;
  bool muted_ = false;
  GroupTrack* parent_ = nullptr;
  TimelineAsset* timeline_ = nullptr;
  std::vector<std::unique_ptr<TimelineClip>> clips_;
};

// Holds tracks; has no clips and no output.
class GroupTrack final : public TrackAsset {
 public:
  GroupTrack() { SetName("Group Track"); }
  ~GroupTrack() override;
  bool IsOutput() const override { return false; }
  const std::vector<TrackAsset*>& children() const { return children_; }

 private:
  friend class TimelineAsset;
  std::vector<TrackAsset*> children_;
};

// A track of any clips, with a mixer of no handlers.
class PlayableTrack final : public TrackAsset {
 public:
  PlayableTrack() { SetName("Playable Track"); }
  ~PlayableTrack() override;
};

// What an activation track leaves its object as when its graph is destroyed.
enum class PostPlaybackState { Active, Inactive, Revert, LeaveAsIs };

// Keeps its bound scene object active exactly while one of its clips is active; when its graph is
// destroyed the object is made active (Active), inactive (Inactive), as it was at the track's first
// frame (Revert) or left (LeaveAsIs).
class ActivationTrack final : public TrackAsset {
 public:
  ActivationTrack() { SetName("Activation Track"); }
  ~ActivationTrack() override;
  PostPlaybackState postPlaybackState = PostPlaybackState::LeaveAsIs;
  Playable CreateTrackMixer(PlayableGraph& graph, engine::GameObject* owner, int inputCount) override;
};

// A track kind of its own for control clips (which kind of clip it holds is up to the content); its mixer
// has no handlers.
class ControlTrack final : public TrackAsset {
 public:
  ControlTrack() { SetName("Control Track"); }
  ~ControlTrack() override;
};

// One output of an asset: what players bind by (the source) and its name.
struct PlayableBinding {
  std::string streamName;
  engine::Object* sourceObject = nullptr;
};

class TimelineAsset final : public engine::Resource {
 public:
  static constexpr const char* kType = "TimelineAsset";  // its catalog type
  explicit TimelineAsset(std::string name = "Timeline");
  ~TimelineAsset() override;

  const std::vector<std::unique_ptr<TrackAsset>>& rootTracks() const { return roots_; }
  // Every output, in the order the output tracks were made (depth first for a read record) and then
  // the outputs of other sources; names may repeat. A track's output is named after the track.
  std::vector<PlayableBinding> outputs() const;
  // The output tracks in output order.
  const std::vector<TrackAsset*>& outputTracks() const { return output_tracks_; }
  // The latest clip end of any track (muted ones included); 0 without clips.
  double duration() const { return duration_; }

  // A track under `parent` (a group of this asset) or at the root; an empty name keeps the kind's
  // default. Throws std::invalid_argument for a group of another asset.
  TrackAsset& AddTrack(std::unique_ptr<TrackAsset> track, std::string name = "", GroupTrack* parent = nullptr);
  template <class T>
  T& CreateTrack(std::string name = "", GroupTrack* parent = nullptr) {
    return static_cast<T&>(AddTrack(std::make_unique<T>(), std::move(name), parent));
  }
  // An output whose source is not one of the asset's tracks, as content may declare.
  void AddOutput(std::string name, engine::Object* source);

 private:
  friend class TrackAsset;
  std::vector<std::unique_ptr<TrackAsset>> roots_;
  std::vector<std::unique_ptr<TrackAsset>> nested_;  // owner of the tracks inside groups
  std::vector<TrackAsset*> output_tracks_;
  std::vector<std::pair<std::string, engine::Ref<engine::Object>>> other_outputs_;
  double duration_ = 0;
};

}  // namespace timeline

namespace engine {
template <>
struct EnumNames<timeline::PostPlaybackState> {
  static constexpr std::pair<const char*, timeline::PostPlaybackState> values[] = {
      {"Active", timeline::PostPlaybackState::Active},
      {"Inactive", timeline::PostPlaybackState::Inactive},
      {"Revert", timeline::PostPlaybackState::Revert},
      {"LeaveAsIs", timeline::PostPlaybackState::LeaveAsIs}};
};
}  // namespace engine
