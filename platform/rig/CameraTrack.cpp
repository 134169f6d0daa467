/*
 * Feeds the camera brain from a timeline graph. The track creates one mixer and each clip a
 * behaviour holding its camera; on every processed frame the mixer picks one input's camera and
 * hands it to the brain. Weights only switch shots on or off, so nothing is blended here.
 */
#include "platform/rig/CameraTrack.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/timeline/Kinds.h"

namespace rig {

namespace {

const engine::DeclareKind<CameraBrain> kCameraBrainKind(
    "CameraBrain", engine::Fields<CameraBrain>().Add<&engine::Behaviour::SetEnabled>("enabled").table);

// A shot's playable: its camera, resolved when the graph is built.
class ShotBehaviour final : public timeline::PlayableBehaviour {
 public:
  explicit ShotBehaviour(engine::Ref<rig::VirtualCamera> vcam) : vcam(std::move(vcam)) {}
  engine::Ref<rig::VirtualCamera> vcam;
};

class CameraMixer final : public timeline::PlayableBehaviour {
 public:
  void ProcessFrame(timeline::Playable mixer, const timeline::FrameData&, engine::Object* playerData) override {
    auto* brain = dynamic_cast<CameraBrain*>(playerData);
    if (!brain) return;
    // Kept because OnPlayableDestroy receives no player data and could not find the brain
    // otherwise.
    brain_ = engine::Ref<CameraBrain>(brain);
    VirtualCamera* shot = nullptr;
    // The scan goes on past a shot without a camera. With weights 0, 0.3 and 0.7, input 1 wins
    // although input 2 is heavier; if input 1 has no camera, input 2 is used.
    for (int i = 0, n = mixer.GetInputCount(); i < n && !shot; ++i) {
      if (mixer.GetInputWeight(i) <= 0) continue;
      if (auto* b = mixer.GetInput(i).GetBehaviour<ShotBehaviour>()) shot = b->vcam.Get();
    }
    // Also called with null, which releases the camera in gaps between clips.
    brain->SetTimelineCamera(shot);
  }
  void OnPlayableDestroy(timeline::Playable) override {
    if (CameraBrain* b = brain_.Get()) b->SetTimelineCamera(nullptr);
  }

 private:
  engine::Ref<CameraBrain> brain_;  // the brain it last drove
};

}  // namespace

CameraBrain::~CameraBrain() = default;
CameraTrack::~CameraTrack() = default;
CameraShot::~CameraShot() = default;

timeline::Playable CameraTrack::CreateTrackMixer(timeline::PlayableGraph& graph, engine::GameObject*, int inputCount) {
  return graph.Create(std::make_shared<CameraMixer>(), inputCount);
}

timeline::Playable CameraShot::CreatePlayable(timeline::PlayableGraph& graph, engine::GameObject*) {
  return graph.Create(std::make_shared<ShotBehaviour>(engine::Ref<rig::VirtualCamera>(virtualCamera.Resolve(graph.GetResolver()))));
}

void DeclareTimelineKinds() {
  timeline::TrackKinds::Declare<CameraTrack>("CameraTrack");
  timeline::ClipKinds::Declare<CameraShot>("CameraShot",
                                           timeline::ClipFields<CameraShot>().Exposed<&CameraShot::virtualCamera>("VirtualCamera"));
}

}  // namespace rig
