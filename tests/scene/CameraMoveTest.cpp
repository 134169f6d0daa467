// Drag-panning: the outer rectangle, drag steps and their clamp, placing, the glide with its deceleration,
// and the spring-back that only a glide ending in the margin starts and that a drag stops.
#include <functional>

#include "platform/engine/Time.h"
#include "platform/tween/Tween.h"
#include "scene/ZVCameraMove.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using testing_support::Near;
using tween::Tweens;

constexpr float kEps = 1e-4f;

class CameraMoveTest : public testing_support::EngineFixture {
 protected:
  // A rig at `at`; `init` sets fields as scene data would, before the creation calls.
  ZVCameraMove* MakeRig(const Vector3& at, const std::function<void(ZVCameraMove&)>& init = {}) {
    engine::GameObject* go = engine::GameObject::Create("rig");
    go->transform()->SetLocalPosition(at);
    return go->AddComponent<ZVCameraMove>([&](ZVCameraMove& m) {
      if (init) init(m);
    });
  }
  static Vector3 At(const ZVCameraMove* m) { return m->transform()->localPosition(); }
};

TEST_F(CameraMoveTest, DragStepsAndPlacing) {
  struct Case {
    const char* name;
    std::function<void(ZVCameraMove&)> init;  // before creation
    Vector3 start;
    std::function<bool(ZVCameraMove&)> act;
    Vector3 end;
    bool edge;
  };
  const auto drag = [](float x, float y) { return [x, y](ZVCameraMove& m) { return m.MoveDelta(x, y); }; };
  const Case cases[] = {
      {"a drag to the left moves toward larger X", {}, {100, 100, 0}, drag(-100, 0), {110, 100, 0}, false},
      {"a drag upward moves toward larger Y", {}, {100, 100, 0}, drag(0, 50), {100, 105, 0}, false},
      {"the local Z is reset", {}, {100, 100, 7}, drag(0, 0), {100, 100, 0}, false},
      {"outer left edge is left - boundrect", {}, {100, 100, 0}, drag(1e6f, 0), {35, 100, 0}, true},
      {"outer right edge is right + boundrect", {}, {280, 100, 0}, drag(-200, 0), {290, 100, 0}, true},
      {"outer top edge is top + boundrect", {}, {100, 100, 0}, drag(0, 1e6f), {100, 180, 0}, true},
      {"outer bottom edge is down - boundrect", {}, {100, 100, 0}, drag(0, -1e6f), {100, 10, 0}, true},
      {"exactly on an outer edge counts as the edge", {}, {35, 100, 0}, drag(0, 0), {35, 100, 0}, true},
      {"in the margin but not on its edge", {}, {40, 100, 0}, drag(0, 0), {40, 100, 0}, false},
      {"scalex 0: no X margin", [](ZVCameraMove& m) { m.scalex = 0; }, {500, 100, 0}, drag(-1e6f, 0),
       {260, 100, 0}, true},
      {"scalex 0: the X range is the inner one", [](ZVCameraMove& m) { m.scalex = 0; }, {0, 100, 0}, drag(0, 0),
       {65, 100, 0}, true},
      {"scaley 0: no Y margin", [](ZVCameraMove& m) { m.scaley = 0; }, {100, 0, 0}, drag(0, 0), {100, 40, 0}, true},
      {"fields written later keep the outer rectangle",
       {}, {100, 100, 0},
       [](ZVCameraMove& m) {
         m.left = 0;
         m.boundrect = 0;
         return m.MoveDelta(1e6f, 0);
       },
       {35, 100, 0}, true},
      {"SetMoveRect recomputes it",
       {}, {100, 100, 0},
       [](ZVCameraMove& m) {
         m.SetMoveRect(0, 260, 150, 40);
         return m.MoveDelta(1e6f, 0);
       },
       {-30, 100, 0}, true},
      {"SetPosition clamps into the inner rectangle at once",
       {}, {100, 100, 5},
       [](ZVCameraMove& m) {
         m.SetPosition(500, 0, 0);
         return false;
       },
       {260, 40, 0}, false},
      {"SetPosition with a negative time is immediate too",
       {}, {100, 100, 0},
       [](ZVCameraMove& m) {
         m.SetPosition(70, 140, -1);
         return false;
       },
       {70, 140, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZVCameraMove* m = MakeRig(c.start, c.init);
    EXPECT_EQ(c.act(*m), c.edge);
    EXPECT_TRUE(Near(At(m), c.end)) << At(m).x << ", " << At(m).y << ", " << At(m).z;
    engine::Object::DestroyImmediate(m->gameObject());
  }
}

TEST_F(CameraMoveTest, SetPositionWithATimeTweens) {
  ZVCameraMove* m = MakeRig({200, 100, 0});
  m->SetPosition(100, 100, 0.5f);
  EXPECT_TRUE(Near(At(m), {200, 100, 0}));
  EXPECT_TRUE(Tweens::IsTweening(m->transform()));
  Frames(30, 0.02);
  EXPECT_TRUE(Near(At(m), {100, 100, 0}));
  EXPECT_FALSE(Tweens::IsTweening(m->transform()));
}

TEST_F(CameraMoveTest, AGlideDeceleratesAndSpringsBackFromTheMargin) {
  // From the inner left edge, a fling to the right moves toward smaller X, into the margin.
  ZVCameraMove* m = MakeRig({65, 100, 0});
  m->SetDampMove({1, 0}, 100);
  // 100 - 5000 * 0.01 = 50: the step uses the reduced speed, 0.01 * 50 = 0.5 of drag, 0.05 of X.
  Frame(0.01);
  EXPECT_TRUE(Near(At(m), {64.95f, 100, 0}));
  EXPECT_FALSE(Tweens::IsTweening(m->transform()));
  // The speed reaches 0 after 0.02 s: no step, the glide ends, and the spring-back starts.
  Frame(0.01);
  EXPECT_TRUE(Near(At(m), {64.95f, 100, 0}));
  EXPECT_TRUE(Tweens::IsTweening(m->transform()));
  Frames(27, 0.02);  // the tween steps from the next frame on, 0.5 s of it
  EXPECT_TRUE(Near(At(m), {65, 100, 0}));
  EXPECT_FALSE(Tweens::IsTweening(m->transform()));
}

TEST_F(CameraMoveTest, OnlyAGlideEndingInTheMarginSpringsBack) {
  struct Case {
    const char* name;
    Vector3 start;
    std::function<void(ZVCameraMove&)> act;
    Vector3 end;
  };
  const Case cases[] = {
      // 0.02 * (900 + 800 + ... + 100) = 90 of drag, 9 of X.
      {"a glide ending inside", {100, 100, 0}, [](ZVCameraMove& m) { m.SetDampMove({1, 0}, 1000); }, {91, 100, 0}},
      {"drags into the margin stay there", {40, 100, 0}, [](ZVCameraMove& m) { m.MoveDelta(10, 0); }, {39, 100, 0}},
      {"a glide stopped by the outer edge springs back", {36, 100, 0},
       [](ZVCameraMove& m) { m.SetDampMove({1, 0}, 1000); }, {65, 100, 0}},
      {"a glide with a zero velocity does nothing", {40, 100, 0}, [](ZVCameraMove& m) { m.SetDampMove({1, 0}, 0); },
       {40, 100, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZVCameraMove* m = MakeRig(c.start);
    c.act(*m);
    Frames(40, 0.02);
    EXPECT_TRUE(Near(At(m), c.end)) << At(m).x << ", " << At(m).y;
    engine::Object::DestroyImmediate(m->gameObject());
  }
}

TEST_F(CameraMoveTest, ADragOrAFlingStopsTheSpringBack) {
  const std::function<void(ZVCameraMove&)> stops[] = {
      [](ZVCameraMove& m) { m.MoveDelta(0, 0); },
      [](ZVCameraMove& m) { m.SetDampMove({0, 0}, 0); },
  };
  for (const auto& stop : stops) {
    ZVCameraMove* m = MakeRig({40, 100, 0});
    m->SetDampMove({0, 1}, 1);  // ends in its first frame, in the margin
    Frame(0.02);
    ASSERT_TRUE(Tweens::IsTweening(m->transform()));
    Frames(5, 0.02);
    const Vector3 mid = At(m);
    EXPECT_GT(mid.x, 40);
    stop(*m);
    EXPECT_FALSE(Tweens::IsTweening(m->transform())) << "killed, not completed";
    Frames(30, 0.02);
    EXPECT_NEAR(At(m).x, mid.x, kEps);
    engine::Object::DestroyImmediate(m->gameObject());
  }
}

TEST_F(CameraMoveTest, TheSpringBackDeadlineIsUnscaledWhileItsTweenIsScaled) {
  ZVCameraMove* m = MakeRig({40, 100, 0});
  engine::Time::SetTimeScale(0);
  m->SetDampMove({0, 1}, 1);
  Frame(0.02);
  ASSERT_TRUE(Tweens::IsTweening(m->transform()));
  Frames(30, 0.02);  // 0.6 s unscaled: past the deadline, yet the tween has not moved
  EXPECT_TRUE(Near(At(m), {40, 100, 0}));
  m->MoveDelta(0, 0);  // no longer counts as during the spring-back
  EXPECT_TRUE(Tweens::IsTweening(m->transform()));
  engine::Time::SetTimeScale(1);
  Frames(30, 0.02);
  EXPECT_TRUE(Near(At(m), {65, 100, 0}));
}

}  // namespace
