// The virtual-camera helpers: the orbit from two inputs (pitch, yaw, distance), its revert tweens by id,
// and the follow distance held, tweened and turned.
#include <functional>

#include "platform/engine/Log.h"
#include "platform/rig/VirtualCamera.h"
#include "platform/tween/Tween.h"
#include "scene/VirtualCamRotate.h"
#include "scene/VirtualLookForward.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using tween::Tweens;

// Drives a virtual camera's orbit and follow distance and checks the two places where they show:
// the target's local rotation and the body stage's follow offset. A test makes a camera with
// MakeVirtualCamera, adds one of the two components, sets its public inputs and lets frames,
// tweens or direct calls carry them over. Failures are read from captured log text or a thrown
// exception.
constexpr float kEps = 1e-4f;

class VirtualCameraTest : public testing_support::EngineFixture {
 protected:
  // A virtual camera following `target` from `offset`, with a body stage of the follow-offset kind unless
  // `stage` is false.
  engine::GameObject* MakeVirtualCamera(const Vector3& offset, bool stage = true, bool follow = true) {
    target = engine::GameObject::Create("target");
    engine::GameObject* go = engine::GameObject::Create("vcam");
    auto* vcam = go->AddComponent<rig::VirtualCamera>();
    if (follow) vcam->SetFollow(target->transform());
    if (stage)
      go->AddComponent<rig::FollowOffsetStage>([&](rig::FollowOffsetStage& s) { s.followOffset = offset; });
    else
      go->AddComponent<rig::FramingStage>();
    return go;
  }
  static Vector3 Offset(engine::GameObject* go) { return go->GetComponent<rig::FollowOffsetStage>()->followOffset; }

  engine::GameObject* target = nullptr;
};

TEST_F(VirtualCameraTest, TheOrbitFollowsTheInputs) {
  engine::GameObject* go = MakeVirtualCamera({0, 0, -20});
  auto* rotate = go->AddComponent<VirtualCamRotate>();
  struct Case {
    const char* name;
    float leftright, updown;
    float pitch, yaw, distance;
  };
  // The inputs are clamped to -1..1. Yaw is 120 times leftright, and the distance is 15 less 3
  // times its size; pitch is 40 times updown going up but 10 times going down. So leftright 0.25
  // with updown 0.25 gives yaw 30, distance 14.25 and pitch 10, while updown -0.5 gives pitch -5.
  const Case cases[] = {
      {"half down", 0, -0.5f, -5, 0, 15},
      {"full up", 0, 1, 40, 0, 15},
      {"beyond right acts as 1", 2, 0, 0, 120, 12},
      {"half left, beyond up", -0.5f, 3, 40, -60, 13.5f},
      {"beyond both ways", -2, -2, -10, -120, 12},
      {"a quarter right, a quarter up", 0.25f, 0.25f, 10, 30, 14.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rotate->leftright = c.leftright;
    rotate->updown = c.updown;
    Frame();
    EXPECT_LT(Quaternion::Angle(target->transform()->localRotation(), Quaternion::Euler(c.pitch, c.yaw, 0)), 0.01f);
    // The offset of -20 the camera was made with plays no part: even with leftright 0 the distance
    // becomes 15.
    EXPECT_LT(Vector3::Distance(Offset(go), {0, 0, -c.distance}), kEps);
  }

  // Inputs that did not change leave the target and the offset alone.
  target->transform()->SetLocalRotation({});
  // The last case left pitch 10 and yaw 30, so a frame that wrote the orbit again would undo the
  // identity rotation.
  Frame();
  EXPECT_EQ(target->transform()->localRotation(), Quaternion{});
}

TEST_F(VirtualCameraTest, RevertCamTweensBothInputsUnderItsId) {
  engine::GameObject* go = MakeVirtualCamera({0, 0, -20});
  auto* rotate = go->AddComponent<VirtualCamRotate>();
  rotate->leftright = 1;
  rotate->updown = -1;
  Frame();
  rotate->RevertCam("back", 0.5f);
  EXPECT_TRUE(Tweens::IsTweening("back"));
  Frames(30);
  EXPECT_EQ(rotate->leftright, 0);
  EXPECT_EQ(rotate->updown, 0);
  EXPECT_LT(Quaternion::Angle(target->transform()->localRotation(), {}), 0.01f);
  EXPECT_LT(Vector3::Distance(Offset(go), {0, 0, -15}), kEps);

  rotate->leftright = 1;
  Frame();
  rotate->RevertCam("again", 1);
  // updown is already 0 here, yet two tweens are counted: both inputs get one under the shared id.
  EXPECT_EQ(Tweens::Kill("again"), 2);

  // A revert running when its component goes ends without touching it.
  rotate->RevertCam("late", 1);
  // Destroyed in mid-tween; the 60 frames that follow give the tween time to run out with its
  // component gone.
  engine::Object::DestroyImmediate(rotate);
  Frames(60);
  EXPECT_FALSE(Tweens::IsTweening("late"));
}

TEST_F(VirtualCameraTest, TheOrbitNeedsItsStageAndTarget) {
  engine::LogCapture log;
  engine::GameObject* framing = MakeVirtualCamera({}, false);
  framing->AddComponent<VirtualCamRotate>();
  EXPECT_TRUE(log.Contains("VirtualCamRotate: the virtual camera has no follow-offset body stage\n  in Awake"));

  engine::GameObject* alone = engine::GameObject::Create("alone");
  alone->AddComponent<VirtualCamRotate>();
  EXPECT_TRUE(log.Contains("VirtualCamRotate: no virtual camera on its object"));

  // Without a follow target it is made, and fails once its inputs change.
  auto* rotate = MakeVirtualCamera({0, 0, -20}, true, false)->AddComponent<VirtualCamRotate>();
  log.Clear();
  Frame();
  EXPECT_FALSE(log.Contains("follow target"));
  rotate->updown = 1;
  Frame();
  Frame();
  // Two frames ran after the change, but the failure is reported once and not per frame.
  EXPECT_EQ(log.Count("VirtualCamRotate: the virtual camera has no follow target\n  in Update"), 1u);
}

TEST_F(VirtualCameraTest, TheFollowDistanceIsHeldAndTweened) {
  engine::GameObject* go = MakeVirtualCamera({0, 3, -4});
  // The 99 set during creation is overwritten: the offset (0, 3, -4) has length 5.
  auto* look = go->AddComponent<VirtualLookForward>([](VirtualLookForward& l) { l.length = 99; });
  EXPECT_EQ(look->length, 5) << "taken from the offset at creation";

  look->length = 10;
  Frame();
  // The direction is kept and scaled: (0, 3, -4) / 5 * 10 = (0, 6, -8).
  EXPECT_LT(Vector3::Distance(Offset(go), {0, 6, -8}), kEps);

  // The angles replace the direction and do not turn the old one: forward turned by yaw 90 is (1,
  // 0, 0), times 10. Turning (0, 6, -8) would have kept the height of 6. The call writes the
  // offset at once, without a frame.
  look->SetNewEuler({0, 90, 0});
  EXPECT_LT(Vector3::Distance(Offset(go), {10, 0, 0}), kEps);
  EXPECT_EQ(look->length, 10);

  // A tween to the distance applied last starts nothing, even while `length` differs from it.
  look->length = 7;
  const int tweens = Tweens::ActiveCount();
  look->TweenAway(10, 1);
  EXPECT_EQ(Tweens::ActiveCount(), tweens);
  look->length = 10;

  look->TweenAway(4, 0.5f);
  EXPECT_EQ(Tweens::ActiveCount(), tweens + 1);
  Frames(30);
  EXPECT_FLOAT_EQ(look->length, 4);
  EXPECT_LT(Vector3::Distance(Offset(go), {4, 0, 0}), kEps);

  look->length = 2;
  look->PreviewInPlay();
  EXPECT_LT(Vector3::Distance(Offset(go), {2, 0, 0}), kEps);
}

TEST_F(VirtualCameraTest, TheFollowDistanceWithoutAStage) {
  engine::LogCapture log;
  engine::GameObject* go = MakeVirtualCamera({}, false);
  auto* look = go->AddComponent<VirtualLookForward>([](VirtualLookForward& l) { l.length = 3; });
  // With no follow offset to read, the length set during creation stands, unlike the 99 in the
  // test before.
  EXPECT_EQ(look->length, 3);
  look->length = 8;
  Frame();
  look->PreviewInPlay();
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_THROW(look->SetNewEuler({0, 90, 0}), engine::MissingObjectError);

  // A zero offset has no direction: it stays zero.
  engine::GameObject* zero = MakeVirtualCamera({});
  auto* still = zero->AddComponent<VirtualLookForward>();
  still->length = 4;
  Frame();
  // Exact zero also rules out the NaN that dividing by a zero length would give.
  EXPECT_EQ(Offset(zero), Vector3{});
}

}  // namespace
