/*
 * Keeps two process-wide lists, one of clip kinds and one of track kinds, searched linearly by
 * name or, for clips, by the asset's dynamic type. Each list is a function-local static built on
 * first use, so a declaration may come at any point of start-up and still find its list ready.
 */
#include "platform/timeline/Kinds.h"

#include <algorithm>

namespace timeline {

namespace {

std::vector<ClipKind>& Clips() {
  static std::vector<ClipKind> kinds;
  return kinds;
}

// The layer's own kinds come first.
std::vector<TrackKind>& Tracks() {
  // Filled inside the initialiser, so even when a Put is the first use, the built-in kinds are
  // there to be replaced by name.
  static std::vector<TrackKind> kinds = [] {
    using detail::MakeTrackKind;
    std::vector<TrackKind> k;
    k.push_back(MakeTrackKind<GroupTrack>("GroupTrack"));
    k.push_back(MakeTrackKind<PlayableTrack>("PlayableTrack"));
    k.push_back(MakeTrackKind<ActivationTrack>(
        "ActivationTrack",
        engine::Fields<ActivationTrack>().Add<&ActivationTrack::postPlaybackState>("postPlaybackState").table));
    k.push_back(MakeTrackKind<ControlTrack>("ControlTrack"));
    return k;
  }();
  return kinds;
}

template <class K>
void Replace(std::vector<K>& kinds, K kind) {
  // A replaced kind keeps its place and address; a new name may reallocate the vector, which ends
  // every pointer Find returned before.
  auto it = std::find_if(kinds.begin(), kinds.end(), [&](const K& k) { return k.name == kind.name; });
  if (it != kinds.end())
    *it = std::move(kind);
  else
    kinds.push_back(std::move(kind));
}

template <class K>
const K* ByName(const std::vector<K>& kinds, std::string_view name) {
  for (const K& k : kinds)
    if (k.name == name) return &k;
  return nullptr;
}

}  // namespace

void ClipKinds::Put(ClipKind kind) { Replace(Clips(), std::move(kind)); }

const ClipKind* ClipKinds::Find(std::string_view name) { return ByName(Clips(), name); }

const ClipKind* ClipKinds::Of(const ClipAsset& asset) {
  // The match is exact: an asset whose class merely derives from a declared one gives null.
  const std::type_index type = typeid(asset);
  for (const ClipKind& k : Clips())
    if (k.type == type) return &k;
  return nullptr;
}

void TrackKinds::Put(TrackKind kind) { Replace(Tracks(), std::move(kind)); }

const TrackKind* TrackKinds::Find(std::string_view name) { return ByName(Tracks(), name); }

}  // namespace timeline
