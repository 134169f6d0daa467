// The rig's timeline kinds: a camera track, bound to a brain (CameraBrain.h), whose clips are shots of
// virtual cameras. While a shot is active the brain looks through its camera (the first active shot in
// clip order whose camera lives); otherwise, and once the graph is destroyed, through none. Main thread
// only.
#pragma once

#include "platform/rig/CameraBrain.h"
#include "platform/rig/VirtualCamera.h"
#include "platform/timeline/Exposed.h"
#include "platform/timeline/Timeline.h"

namespace rig {

class CameraTrack final : public timeline::TrackAsset {
 public:
  // What the rig names a new camera track, and so its output.
  static constexpr const char* kDefaultName = "Virtual Camera Track";
  CameraTrack() { SetName(kDefaultName); }
  ~CameraTrack() override;
  timeline::Playable CreateTrackMixer(timeline::PlayableGraph& graph, engine::GameObject* owner,
                                      int inputCount) override;
};

// A shot: the virtual camera, by exposed reference (field "VirtualCamera" in records).
class CameraShot final : public timeline::ClipAsset {
 public:
  ~CameraShot() override;
  timeline::ExposedReference<VirtualCamera> virtualCamera;
  timeline::Playable CreatePlayable(timeline::PlayableGraph& graph, engine::GameObject* owner) override;
};

// Declares "CameraTrack" and "CameraShot" (field "VirtualCamera") for timeline records; the program
// calls it once at start-up (see platform/timeline/Kinds.h).
void DeclareTimelineKinds();

}  // namespace rig
