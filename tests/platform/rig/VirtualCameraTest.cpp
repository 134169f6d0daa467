// The virtual camera rig: lens values, the body stage found on the camera's object, and the follow
// offset placing the camera in the target's frame.
#include "platform/rig/VirtualCamera.h"
#include "tests/support/EngineFixture.h"

namespace engine_test {

using namespace engine;
using namespace testing_support;

namespace {

using VirtualCameraTest = EngineFixture;

TEST_F(VirtualCameraTest, BodyStagesPlaceTheCamera) {
  GameObject* target = GameObject::Create("hero");
  target->transform()->SetPosition({10, 0, 0});
  GameObject* go = GameObject::Create("vcam");
  auto* vcam = go->AddComponent<rig::VirtualCamera>();
  EXPECT_EQ(vcam->body(), nullptr);
  EXPECT_FLOAT_EQ(vcam->lens.FieldOfView, 40);
  EXPECT_FLOAT_EQ(vcam->lens.OrthographicSize, 10);
  vcam->SetFollow(target->transform());
  auto* framing = go->AddComponent<rig::FramingStage>();
  auto* offset = go->AddComponent<rig::FollowOffsetStage>();
  EXPECT_EQ(vcam->body(), framing);  // the first one
  EXPECT_FLOAT_EQ(framing->screenY, 0.5f);
  framing->SetEnabled(false);
  EXPECT_EQ(vcam->body(), offset);
  EXPECT_NE(dynamic_cast<rig::FollowOffsetStage*>(vcam->body()), nullptr);

  offset->followOffset = {0, 2, -5};
  Frame();
  EXPECT_TRUE(Near(go->transform()->position(), {10, 2, -5}));
  // Turning the target orbits the camera.
  target->transform()->SetEulerAngles({0, 90, 0});
  Frame();
  EXPECT_TRUE(Near(go->transform()->position(), {5, 2, 0}));
  // Without a target the camera stays where it is.
  Object::DestroyImmediate(target);
  Frame();
  EXPECT_TRUE(Near(go->transform()->position(), {5, 2, 0}));
}

}  // namespace
}  // namespace engine_test
