// Noise shakes, by property since the noise is ours: repeatable with a seed, moving every frame, faded by
// their curve, adding up, kept apart by target, gone after their last frame, and a shake without a
// duration that adds nothing instead of a NaN.
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/engine/Random.h"
#include "scene/ZVCameraShake.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;
using Target = ZVCameraShake::CameraShakeTarget;
using Curve = ZVCameraShake::CameraShakeAmplitudeCurve;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class CameraShakeTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Random::InitState(1);  // the same noise in every run of the test
  }

  // The shaker on a child of a rig, as scenes place it.
  ZVCameraShake* MakeShaker() {
    engine::GameObject* rig = engine::GameObject::Create("rig");
    rig->transform()->SetPosition({5, 5, 5});
    engine::GameObject* go = engine::GameObject::Create("shaker", rig->transform());
    return go->AddComponent<ZVCameraShake>();
  }
  static Vector3 Position(const ZVCameraShake* s) { return s->transform()->localPosition(); }

  // The local positions over `n` frames of a fresh shaker with one seeded shake.
  std::vector<Vector3> Run(uint32_t seed, int n) {
    engine::Random::InitState(seed);
    ZVCameraShake* s = MakeShaker();
    s->Add(1, 2, 1, Target::Position, Curve::Constant);
    std::vector<Vector3> out;
    for (int i = 0; i < n; ++i) {
      Frame(0.02);
      out.push_back(Position(s));
    }
    engine::Object::DestroyImmediate(s->transform()->parent()->gameObject());
    return out;
  }
};

TEST_F(CameraShakeTest, ASeedRepeatsTheOffsetsWhichMoveEveryFrame) {
  const std::vector<Vector3> a = Run(42, 10), b = Run(42, 10), other = Run(43, 10);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, other);
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_GT(a[i].Magnitude(), 0) << "frame " << i;
    if (i > 0) {
      EXPECT_NE(a[i], a[i - 1]) << "frame " << i;
    }
  }
}

TEST_F(CameraShakeTest, TheCurvesFadeByAge) {
  struct Case {
    Curve curve;
    float at0, at25, at1;
  };
  const Case cases[] = {
      {Curve::Constant, 1, 1, 1},
      {Curve::FadeInOut25, 0, 1, 0},
      {Curve::FadeInOut50, 0, 0.5f, 0},
      {Curve::FadeInOut75, 0, 3.0f / 9 - 2.0f / 27, 0},  // a third of the way up to the peak at 0.75
  };
  ZVCameraShake* s = MakeShaker();
  for (const Case& c : cases) {
    s->Add(1, 1, 1, Target::Position, c.curve);
    const engine::AnimationCurve& f = *s->shakes.back().amplitudeOverLifetimeCurve;
    EXPECT_NEAR(f.Evaluate(0), c.at0, 1e-5f) << static_cast<int>(c.curve);
    EXPECT_NEAR(f.Evaluate(0.25f), c.at25, 1e-5f) << static_cast<int>(c.curve);
    EXPECT_NEAR(f.Evaluate(1), c.at1, 1e-5f) << static_cast<int>(c.curve);
  }
}

TEST_F(CameraShakeTest, PositionShakesAddAndRotationShakesOnlyTurn) {
  ZVCameraShake* s = MakeShaker();
  s->smoothDampTime = 0;  // the smallest smoothing time: the position lands on the sum
  s->Add(1, 3, 1, Target::Position, Curve::Constant);
  s->Add(2, 5, 1, Target::Position, Curve::Constant);
  for (int i = 0; i < 5; ++i) {
    Frame(0.02);
    const Vector3 sum = s->shakes[0].noise + s->shakes[1].noise;
    EXPECT_LT(Vector3::Distance(Position(s), sum), 1e-4f) << "frame " << i;
    EXPECT_GT(Vector3::Distance(Position(s), s->shakes[0].noise), 1e-3f) << "frame " << i;
  }

  ZVCameraShake* turn = MakeShaker();
  turn->Add(10, 3, 1, Target::Rotation, Curve::Constant);
  for (int i = 0; i < 10; ++i) {
    Frame(0.02);
    EXPECT_EQ(Position(turn), Vector3{}) << "frame " << i;
  }
  EXPECT_GT(engine::Quaternion::Angle(turn->transform()->localRotation(), {}), 0.01f);
}

TEST_F(CameraShakeTest, RotationTakesTheShortWayRound) {
  ZVCameraShake* s = MakeShaker();
  s->transform()->SetLocalEulerAngles({0, 350, 0});
  // A still shake of exactly 10 degrees about y: no walk through the noise (frequency 0), x and z at
  // lattice points where the noise is 0.5, y where it is not.
  s->Add(1, 0, 100, Target::Rotation, Curve::Constant);
  ZVCameraShake::Shake& k = s->shakes.back();
  k.perlinNoiseX = {1, 2};
  k.perlinNoiseZ = {3, 4};
  k.perlinNoiseY = {0.3f, 0.7f};
  k.amplitude = 10 / (engine::Mathf::PerlinNoise(0.3f, 0.7f) - 0.5f);
  float unwrapped = 350;
  for (int i = 0; i < 60; ++i) {
    Frame(0.02);
    const float y = s->transform()->localEulerAngles().y;
    const float now = y < 180 ? y + 360 : y;
    EXPECT_GE(now, unwrapped - 1e-3f) << "frame " << i << ": back through 180";
    unwrapped = now;
  }
  EXPECT_NEAR(unwrapped, 370, 0.05f);
}

TEST_F(CameraShakeTest, AShakeContributesUntilItsLastFrame) {
  ZVCameraShake* s = MakeShaker();
  s->Add(1, 1, 0.05f, Target::Position, Curve::Constant);
  Frame(0.02);
  Frame(0.02);
  ASSERT_EQ(s->shakes.size(), 1u);
  EXPECT_NEAR(s->shakes[0].timeRemaining, 0.01f, 1e-5f);
  Frame(0.02);  // runs out in this frame
  EXPECT_TRUE(s->shakes.empty());
}

TEST_F(CameraShakeTest, WithoutShakesItEasesBackToRest) {
  ZVCameraShake* s = MakeShaker();
  s->transform()->SetLocalPosition({1, -2, 3});
  s->transform()->SetLocalEulerAngles({10, 340, 30});
  Frames(60, 0.02);
  EXPECT_LT(Position(s).Magnitude(), 1e-4f);
  EXPECT_LT(engine::Quaternion::Angle(s->transform()->localRotation(), {}), 0.01f);
}

TEST_F(CameraShakeTest, AShakeWithoutADurationAddsNothing) {
  for (float duration : {0.0f, -1.0f}) {
    SCOPED_TRACE(duration);
    ZVCameraShake* s = MakeShaker();
    s->Add(1, 1, duration, Target::Position, Curve::Constant);
    s->Add(5, 1, duration, Target::Rotation, Curve::FadeInOut50);
    Frame(0.02);
    EXPECT_EQ(Position(s), Vector3{});
    EXPECT_EQ(s->transform()->localRotation(), engine::Quaternion{});
    EXPECT_TRUE(s->shakes.empty()) << "removed at the end of the frame it was added in";
    // The smoothing it went through is still sound: a real shake moves the object.
    s->Add(1, 1, 1, Target::Position, Curve::Constant);
    Frames(5, 0.02);
    EXPECT_TRUE(Finite(Position(s)));
    EXPECT_GT(Position(s).Magnitude(), 0);
  }
}

TEST_F(CameraShakeTest, AnUnknownCurveFailsAfterTheDraws) {
  ZVCameraShake* s = MakeShaker();
  engine::Random::InitState(9);
  for (int i = 0; i < 6; ++i) engine::Random::Range(-32, 32);
  const float seventh = engine::Random::value();

  engine::Random::InitState(9);
  try {
    s->Add(1, 1, 1, Target::Position, static_cast<Curve>(7));
    ADD_FAILURE() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Unknown enum.");
  }
  EXPECT_TRUE(s->shakes.empty());
  EXPECT_EQ(engine::Random::value(), seventh);

  EXPECT_THROW(s->Add(1, 1, 1, Target::Position, std::shared_ptr<engine::AnimationCurve>()), std::invalid_argument);
  EXPECT_TRUE(s->shakes.empty());
}

}  // namespace
