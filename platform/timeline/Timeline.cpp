/*
 * Builds the tree of a timeline and makes its mixers. The asset owns its tracks, a track its clips
 * and a clip its asset, while links upwards and from group to child are plain pointers. AddTrack
 * and AddClip both raise the asset's duration, so clips count whether they are added before or
 * after their track joins. The default playables have no behaviour; an activation track's mixer
 * switches its bound object on and off by the weights of its inputs.
 */
#include "platform/timeline/Timeline.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/timeline/Kinds.h"

namespace timeline {

// ---- clip assets

ClipAsset::~ClipAsset() = default;

Playable ClipAsset::CreatePlayable(PlayableGraph& graph, engine::GameObject*) { return graph.Create(nullptr); }

bool ClipAsset::HasField(std::string_view field) const {
  if (const ClipKind* k = ClipKinds::Of(*this))
    for (const ClipField& f : k->lookup)
      if (f.name == field) return true;
  return false;
}

// Walks the kind's look-up list, where the first field of that name decides. The three errors tell
// apart a field without an exposed reference, a kind without the field, and an asset of no known
// kind.
const std::string& ClipAsset::ExposedNameOf(std::string_view field) const {
  if (const ClipKind* k = ClipKinds::Of(*this)) {
    for (const ClipField& f : k->lookup) {
      if (f.name != field) continue;
      if (!f.exposedName) throw std::invalid_argument("field " + f.name + " of " + k->name + " holds no exposed reference");
      return *f.exposedName(*this);
    }
    throw std::invalid_argument(k->name + " has no field " + std::string(field));
  }
  throw std::invalid_argument("the clip asset " + GetName() + " has no field " + std::string(field));
}

// ---- tracks

TrackAsset::~TrackAsset() = default;
GroupTrack::~GroupTrack() = default;
PlayableTrack::~PlayableTrack() = default;
ControlTrack::~ControlTrack() = default;

Playable TrackAsset::CreateTrackMixer(PlayableGraph& graph, engine::GameObject*, int inputCount) {
  return graph.Create(nullptr, inputCount);
}

TimelineClip& TrackAsset::AddClip(double start, double duration, std::string displayName,
                                  std::unique_ptr<ClipAsset> asset) {
  if (!IsOutput()) throw std::invalid_argument("the group " + GetName() + " holds tracks, not clips");
  if (!std::isfinite(start) || !std::isfinite(duration) || start < 0 || duration < 0 ||
      !std::isfinite(start + duration))
    throw std::invalid_argument("a clip needs a finite start and duration, both at least 0");
  auto clip = std::make_unique<TimelineClip>();
  clip->track_ = this;
  clip->start_ = start;
  clip->duration_ = duration;
  clip->display_name_ = std::move(displayName);
  clip->asset_ = std::move(asset);
  // A track not yet in an asset has no duration to raise; AddTrack catches up on its clips later.
  // A clip from 2 for 1 second lifts a duration of 0 to 3, and a later one ending at 1.5 leaves it
  // at 3.
  if (timeline_) timeline_->duration_ = std::max(timeline_->duration_, clip->end());
  clips_.push_back(std::move(clip));
  // clips_ holds pointers, so this reference stays valid when the vector grows.
  return *clips_.back();
}

// ---- activation

namespace {

class ActivationMixer final : public PlayableBehaviour {
 public:
  explicit ActivationMixer(PostPlaybackState post) : post_(post) {}

  void ProcessFrame(Playable mixer, const FrameData&, engine::Object* playerData) override {
    auto* go = dynamic_cast<engine::GameObject*>(playerData);
    if (!go) return;
    if (!bound_) {
      bound_ = engine::Ref<engine::GameObject>(go);
      // Taken before the first SetActive below, so that Revert restores the state from before the
      // mixer touched the object.
      was_active_ = go->activeSelf();
    }
    bool active = false;
    // One input with a weight above 0 is enough to keep the object active.
    for (int i = 0, n = mixer.GetInputCount(); i < n && !active; ++i) active = mixer.GetInputWeight(i) > 0;
    if (go->activeSelf() != active) go->SetActive(active);
  }

  void OnPlayableDestroy(Playable) override {
    engine::GameObject* go = bound_.Get();
    // If no frame was processed with a scene object, nothing is bound and there is nothing to
    // restore.
    if (!go) return;
    switch (post_) {
      case PostPlaybackState::Active: go->SetActive(true); break;
      case PostPlaybackState::Inactive: go->SetActive(false); break;
      case PostPlaybackState::Revert: go->SetActive(was_active_); break;
      case PostPlaybackState::LeaveAsIs: break;
    }
  }

 private:
  PostPlaybackState post_;
  engine::Ref<engine::GameObject> bound_;  // the object of the track's first frame
  bool was_active_ = false;
};

}  // namespace

ActivationTrack::~ActivationTrack() = default;

Playable ActivationTrack::CreateTrackMixer(PlayableGraph& graph, engine::GameObject*, int inputCount) {
  // The mixer copies postPlaybackState, so a change on the track reaches only mixers made
  // afterwards.
  return graph.Create(std::make_shared<ActivationMixer>(postPlaybackState), inputCount);
}

// ---- the asset

TimelineAsset::TimelineAsset(std::string name) { SetName(std::move(name)); }

TimelineAsset::~TimelineAsset() {
  // Groups list their children by pointer: the nested tracks go first.
  nested_.clear();
  roots_.clear();
}

TrackAsset& TimelineAsset::AddTrack(std::unique_ptr<TrackAsset> track, std::string name, GroupTrack* parent) {
  if (!track) throw std::invalid_argument("no track to add");
  // A group has to be added to this asset before it can serve as a parent.
  if (parent && parent->timeline_ != this) throw std::invalid_argument("the group belongs to another timeline");
  TrackAsset* t = track.get();
  t->timeline_ = this;
  t->parent_ = parent;
  if (!name.empty()) t->SetName(std::move(name));
  for (const auto& clip : t->clips_) duration_ = std::max(duration_, clip->end());
  if (parent) {
    parent->children_.push_back(t);
    nested_.push_back(std::move(track));
  } else {
    roots_.push_back(std::move(track));
  }
  if (t->IsOutput()) output_tracks_.push_back(t);
  return *t;
}

void TimelineAsset::AddOutput(std::string name, engine::Object* source) {
  other_outputs_.emplace_back(std::move(name), engine::Ref<engine::Object>(source));
}

std::vector<PlayableBinding> TimelineAsset::outputs() const {
  std::vector<PlayableBinding> out;
  out.reserve(output_tracks_.size() + other_outputs_.size());
  // Names are read at each call, so a track renamed since it was added shows its new name.
  for (TrackAsset* t : output_tracks_) out.push_back({t->GetName(), t});
  for (const auto& [name, source] : other_outputs_) out.push_back({name, source.Get()});
  return out;
}

}  // namespace timeline
