// Turning one axis toward the main camera (and keeping to the camera it found), and per-layer cull
// distances handed to a child camera at start.
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "scene/LayerCull.h"
#include "scene/LookAtMainCamera.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;
using testing_support::Near;

// Builds small scenes in code, steps them with Frame() and reads the outcome back from transforms
// and cameras. MakeCamera places a camera, and its MainCamera tag is what makes it the main one,
// so a test changes the main camera by retagging or destroying objects. Components do their work
// inside Frame(), so fields are set before the frame that is meant to use them.
class CameraHelpersTest : public testing_support::EngineFixture {
 protected:
  engine::Camera* MakeCamera(const char* name, const Vector3& at, bool main = true) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    if (main) go->SetTag("MainCamera");
    return go->AddComponent<engine::Camera>();
  }
};

TEST_F(CameraHelpersTest, OneAxisTurnsTowardTheMainCamera) {
  struct Case {
    LookAxis axis;
    // A pointer to the Transform getter for the axis under test, so one loop body can check all
    // three directions.
    Vector3 (engine::Transform::*turned)() const;
  };
  const Case cases[] = {
      {LookAxis::X, &engine::Transform::right},
      {LookAxis::Y, &engine::Transform::up},
      {LookAxis::Z, &engine::Transform::forward},
  };
  MakeCamera("cam", {3, 5, 4});
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.axis));
    engine::GameObject* go = engine::GameObject::Create("looker");
    go->transform()->SetPosition({0, 1, 0});
    go->AddComponent<LookAtMainCamera>([&](LookAtMainCamera& l) { l.lookaxis = c.axis; });
    Frame();
    // The camera at (3, 5, 4) minus the looker at (0, 1, 0) gives (3, 4, 4); the raised looker
    // shows that its own position is subtracted.
    EXPECT_TRUE(Near((go->transform()->*c.turned)(), Vector3{3, 4, 4}.Normalized()));
    engine::Object::DestroyImmediate(go);
  }
}

TEST_F(CameraHelpersTest, TheCameraFoundIsKeptUntilItIsDestroyed) {
  engine::GameObject* go = engine::GameObject::Create("looker");
  auto* look = go->AddComponent<LookAtMainCamera>();
  EXPECT_EQ(look->lookaxis, LookAxis::Y);
  Frame();  // no main camera: nothing turns
  EXPECT_EQ(go->transform()->rotation(), engine::Quaternion{});

  engine::Camera* first = MakeCamera("first", {10, 0, 0});
  Frame();
  EXPECT_TRUE(Near(go->transform()->up(), {1, 0, 0}));
  // From here only the second camera carries the tag, so a lookup repeated each frame would turn
  // the looker to (0, 0, 1).
  first->gameObject()->SetTag("Untagged");
  MakeCamera("second", {0, 0, 10});
  Frame();
  EXPECT_TRUE(Near(go->transform()->up(), {1, 0, 0})) << "still the first camera";
  engine::Object::DestroyImmediate(first->gameObject());
  Frame();
  EXPECT_TRUE(Near(go->transform()->up(), {0, 0, 1}));
}

TEST_F(CameraHelpersTest, LayerDistancesGoToTheFirstCameraAtStart) {
  engine::GameObject* rig = engine::GameObject::Create("rig");
  // The camera sits on a child while LayerCull sits on the parent, so the search has to go down
  // the hierarchy.
  engine::GameObject* child = engine::GameObject::Create("child", rig->transform());
  engine::Camera* cam = child->AddComponent<engine::Camera>();
  auto* cull = rig->AddComponent<LayerCull>();
  EXPECT_EQ(cull->layerDis, (std::array<float, 32>{}));
  cull->layerDis[8] = 120;
  cull->layerDis[31] = 5;
  EXPECT_EQ(cam->layerCullDistances()[8], 0) << "not before start";
  Frame();
  EXPECT_EQ(cam->layerCullDistances(), cull->layerDis);

  // With no camera to be found, start has to pass without logging; the capture must exist before
  // the frame to notice a message.
  engine::GameObject* bare = engine::GameObject::Create("bare");
  bare->AddComponent<LayerCull>()->layerDis[0] = 1;
  engine::LogCapture log;
  Frame();
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
