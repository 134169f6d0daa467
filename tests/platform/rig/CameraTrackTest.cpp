// The rig's camera track: a bound brain looks through the camera of the active shot, through none
// between shots and once the graph is gone.
#include "platform/engine/Resource.h"
#include "platform/rig/CameraTrack.h"
#include "platform/timeline/PlayableDirector.h"
#include "tests/support/EngineFixture.h"

namespace engine_test {
namespace {

using namespace engine;
using CameraTrackTest = testing_support::EngineFixture;

// Plays a timeline of two one-second shots and checks which virtual camera the brain reports. The
// clips hold only names, which the director resolves to cameras through its reference values,
// while the generic binding ties the track to the brain. Bindings and references are set before
// the first Evaluate.
TEST_F(CameraTrackTest, ABrainLooksThroughTheActiveShot) {
  auto* asset = Resources::Create<timeline::TimelineAsset>("shots");
  auto& track = asset->CreateTrack<rig::CameraTrack>();
  EXPECT_EQ(track.GetName(), "Virtual Camera Track");
  track.CreateClip<rig::CameraShot>(0, 1, "wide").virtualCamera.exposedName = "wide";
  track.CreateClip<rig::CameraShot>(1, 1, "close").virtualCamera.exposedName = "close";
  GameObject* camera = GameObject::Create("Main Camera");
  camera->AddComponent<Camera>();
  auto* brain = camera->AddComponent<rig::CameraBrain>();
  EXPECT_NE(brain->OutputCamera(), nullptr);
  auto* wide = GameObject::Create("wide")->AddComponent<rig::VirtualCamera>();
  auto* close = GameObject::Create("close")->AddComponent<rig::VirtualCamera>();

  auto* director = GameObject::Create("player")->AddComponent<timeline::PlayableDirector>();
  director->SetPlayableAsset(asset);
  director->SetGenericBinding(&track, brain);
  director->SetReferenceValue("wide", wide);
  director->SetReferenceValue("close", close);
  struct Step {
    double time;
    rig::VirtualCamera* shot;
  };
  // "wide" covers 0 to 1 and "close" 1 to 2, so 2.5 lies past both and gives none. The last step
  // jumps back to 0.2, so going backwards has to work too.
  for (const Step s : {Step{0.5, wide}, Step{1.5, close}, Step{2.5, nullptr}, Step{0.2, wide}}) {
    director->SetTime(s.time);
    director->Evaluate();
    EXPECT_EQ(brain->ActiveVirtualCamera(), s.shot) << s.time;
  }
  // Time still stands inside "wide", so it is stopping that must clear the camera.
  director->Stop();
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
}

}  // namespace
}  // namespace engine_test
