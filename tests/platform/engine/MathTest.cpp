// The engine's maths conventions as glm serves them: handedness, rotation order and sense, matrices and
// projection, noise, splines and smoothing, and the small vector, rectangle and colour helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Math.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;
using testing_support::Near;

constexpr float kEps = 1e-4f;

TEST(MathTest, AxesAndRotationSense) {
  // Left-handed: right x up is forward, and +90 about y turns forward into right (clockwise seen from
  // above).
  EXPECT_TRUE(Near(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward()));
  struct Case {
    const char* name;
    Quaternion q;
    Vector3 in, out;
  };
  const Case cases[] = {
      {"yaw +90 turns forward to right", Quaternion::AngleAxis(90, Vector3::up()), {0, 0, 1}, {1, 0, 0}},
      {"pitch +90 turns forward down", Quaternion::AngleAxis(90, Vector3::right()), {0, 0, 1}, {0, -1, 0}},
      {"roll +90 turns up to left", Quaternion::AngleAxis(90, Vector3::forward()), {0, 1, 0}, {-1, 0, 0}},
      // a * b applies b first: roll, then yaw leaves up pointing left... then turned to forward
      {"product applies the right one first",
       Quaternion::AngleAxis(90, Vector3::up()) * Quaternion::AngleAxis(90, Vector3::forward()), {0, 1, 0}, {0, 0, 1}},
      {"Euler is z, then x, then y", Quaternion::Euler(90, 90, 0), {0, 1, 0}, {1, 0, 0}},
      {"zero axis is no turn", Quaternion::AngleAxis(45, {}), {1, 2, 3}, {1, 2, 3}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(c.q * c.in, c.out)) << c.name;
  Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3}));
  EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(10, 20, 30)), 0, 0.01f);
  EXPECT_NEAR(Quaternion::Angle({}, Quaternion::AngleAxis(30, Vector3::up())), 30, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle({}, Quaternion::AngleAxis(350, Vector3::up())), 10, 1e-3f);  // the shorter arc
}

TEST(MathTest, EulerAnglesRoundTripNearAQuarterTurnOfPitch) {
  // Within a thousandth of a degree of looking straight up or down the turn about y and z is shared; the
  // angles read back must still give the same rotation.
  for (float pitch : {90.0f, -90.0f, 89.9995f, -89.9993f, 89.99f})
    for (float yaw : {0.0f, 37.0f, -262.9f})
      for (float roll : {0.0f, 15.0f, 342.6f}) {
        Quaternion q = Quaternion::Euler(pitch, yaw, roll);
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(q.eulerAngles()), q), 0.01f) << pitch << " " << yaw << " " << roll;
      }
  Vector3 e = Quaternion::Euler(90, 30, 0).eulerAngles();
  EXPECT_NEAR(e.x, 90, 1e-3f);
  EXPECT_NEAR(e.y, 30, 1e-3f);
  EXPECT_EQ(e.z, 0);  // looking straight down, the whole turn is in y
}

TEST(MathTest, FromToLookAndSlerp) {
  struct Case {
    const char* name;
    Vector3 from, to;
  };
  const Case cases[] = {
      {"quarter", {0, 1, 0}, {1, 0, 0}},
      {"long vectors", {0, 5, 0}, {0, 0, -3}},
      {"same", {1, 1, 0}, {2, 2, 0}},
      {"opposite", {0, 1, 0}, {0, -1, 0}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(Quaternion::FromToRotation(c.from, c.to) * c.from.Normalized(), c.to.Normalized())) << c.name;
  EXPECT_EQ(Quaternion::FromToRotation({}, {1, 0, 0}), Quaternion::identity());

  Quaternion look = Quaternion::LookRotation({1, 0, 0});
  EXPECT_TRUE(Near(look * Vector3::forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(look * Vector3::up(), {0, 1, 0}));
  EXPECT_TRUE(Near(Quaternion::LookRotation({0, 1, 0}) * Vector3::forward(), {0, 1, 0}));  // along up
  EXPECT_EQ(Quaternion::LookRotation({}), Quaternion::identity());

  Quaternion half = Quaternion::Slerp({}, Quaternion::AngleAxis(90, Vector3::up()), 0.5f);
  EXPECT_NEAR(Quaternion::Angle({}, half), 45, 1e-3f);
  EXPECT_LT(Quaternion::Angle(Quaternion::Slerp({}, Quaternion::AngleAxis(90, Vector3::up()), 2),
                              Quaternion::AngleAxis(90, Vector3::up())),
            0.01f);  // t is clamped
}

TEST(MathTest, MatricesAndProjection) {
  Quaternion r = Quaternion::Euler(0, 90, 0);
  Matrix4x4 m = Matrix4x4::TRS({10, 0, 0}, r, {2, 2, 2});
  EXPECT_TRUE(Near(m.MultiplyPoint3x4({0, 0, 1}), {12, 0, 0}));  // scale, rotate, then move
  EXPECT_TRUE(Near(m.MultiplyVector({0, 0, 1}), {2, 0, 0}));
  EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4({12, 0, 0}), {0, 0, 1}));
  EXPECT_TRUE(Near((m * m.inverse()).MultiplyPoint({3, 4, 5}), {3, 4, 5}));
  EXPECT_EQ(m(0, 3), 10);  // row, column: the translation is the last column

  // Left-handed perspective: w is the view-space z; near maps to depth -1 and far to +1.
  Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
  Vector4 nearPoint = p.Multiply({0, 0, 1, 1});
  Vector4 farPoint = p.Multiply({0, 0, 100, 1});
  EXPECT_NEAR(nearPoint.w, 1, kEps);
  EXPECT_NEAR(nearPoint.z / nearPoint.w, -1, kEps);
  EXPECT_NEAR(farPoint.z / farPoint.w, 1, kEps);
  // At 90 degrees the top edge is as high as it is far; the side edge twice that at aspect 2.
  Vector4 top = p.Multiply({0, 5, 5, 1});
  Vector4 side = p.Multiply({10, 0, 5, 1});
  EXPECT_NEAR(top.y / top.w, 1, kEps);
  EXPECT_NEAR(side.x / side.w, 1, kEps);
}

TEST(MathTest, NoiseSplinesAndSmoothing) {
  // Perlin noise: 0.5 on the lattice, within [0, 1], and continuous.
  for (float x : {0.0f, 1.0f, -3.0f, 17.0f}) EXPECT_FLOAT_EQ(Mathf::PerlinNoise(x, 2), 0.5f);
  float lo = 1, hi = 0;
  for (int i = 0; i < 2000; ++i) {
    float v = Mathf::PerlinNoise(i * 0.173f, i * 0.071f - 30);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    EXPECT_NEAR(Mathf::PerlinNoise(i * 0.173f + 1e-3f, i * 0.071f - 30), v, 0.01f);
  }
  EXPECT_GE(lo, 0);
  EXPECT_LE(hi, 1);
  EXPECT_LT(lo, 0.35f);  // it does vary
  EXPECT_GT(hi, 0.65f);

  // Catmull-Rom passes through its inner points; evenly spaced points on a line give even steps.
  Vector3 p0{0, 0, 0}, p1{1, 0, 0}, p2{2, 0, 0}, p3{3, 0, 0};
  EXPECT_TRUE(Near(Vector3::CatmullRom(p0, p1, p2, p3, 0), p1));
  EXPECT_TRUE(Near(Vector3::CatmullRom(p0, p1, p2, p3, 1), p2));
  EXPECT_TRUE(Near(Vector3::CatmullRom(p0, p1, p2, p3, 0.5f), {1.5f, 0, 0}));
  EXPECT_TRUE(Near(Vector3::CatmullRom({0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 1), {1, 1, 0}));

  // Hermite with flat ends: a + (b - a)(3s^2 - 2s^3).
  struct Case {
    float s, value;
  };
  for (Case c : {Case{0, 0}, Case{0.25f, 0.15625f}, Case{0.5f, 0.5f}, Case{1, 1}})
    EXPECT_NEAR(Mathf::Hermite(0, 0, 1, 0, c.s), c.value, 1e-6f) << c.s;
  EXPECT_TRUE(Near(Vector3::Hermite({0, 0, 0}, {}, {2, 4, 0}, {}, 0.5f), {1, 2, 0}));

  // Smooth damping approaches without passing the target; a frame without time changes nothing.
  float v = 0, x = 0;
  float prev = 0;
  for (int i = 0; i < 200; ++i) {
    x = Mathf::SmoothDamp(x, 10, v, 0.3f, 0.016f);
    EXPECT_GE(x, prev);
    EXPECT_LE(x, 10);
    prev = x;
  }
  EXPECT_NEAR(x, 10, 0.01f);
  float still = 0;
  EXPECT_EQ(Mathf::SmoothDamp(3, 10, still, 0.3f, 0), 3);
  EXPECT_EQ(still, 0);
  Vector3 vel;
  Vector3 at = Vector3::SmoothDamp({}, {0, 0, 5}, vel, 0.1f, 1.0f);
  EXPECT_TRUE(Near(at, {0, 0, 5}, 0.2f));
  EXPECT_LE(at.z, 5);
}

TEST(MathTest, VectorHelpers) {
  struct Move {
    const char* name;
    Vector3 from, to;
    float delta;
    Vector3 out;
  };
  const Move moves[] = {
      {"part way", {0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
      {"lands on the target", {0, 0, 0}, {1, 1, 0}, 5, {1, 1, 0}},
      {"already there", {2, 2, 2}, {2, 2, 2}, 1, {2, 2, 2}},
      {"a negative delta moves away", {0, 0, 0}, {0, 0, 4}, -1, {0, 0, -1}},
  };
  for (const Move& m : moves) EXPECT_TRUE(Near(Vector3::MoveTowards(m.from, m.to, m.delta), m.out)) << m.name;

  struct Proj {
    const char* name;
    Vector3 v, axis, out;
  };
  const Proj projs[] = {
      {"onto an axis", {3, 4, 0}, {1, 0, 0}, {3, 0, 0}},
      {"axis length does not matter", {3, 4, 0}, {0, 10, 0}, {0, 4, 0}},
      {"a zero axis gives zero", {3, 4, 0}, {0, 0, 0}, {0, 0, 0}},
      {"a tiny axis still counts", {3, 4, 0}, {1e-20f, 0, 0}, {3, 0, 0}},
  };
  for (const Proj& p : projs) EXPECT_TRUE(Near(Vector3::Project(p.v, p.axis), p.out)) << p.name;
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 0, 5}), 90, 1e-4f);
  EXPECT_EQ(Vector3::Angle({}, {1, 0, 0}), 0);
}

TEST(MathTest, RectanglesAndColours) {
  Rect r{10, 20, -4, 5};  // negative width: x is the right edge
  EXPECT_EQ(r.xMin(), 6);
  EXPECT_EQ(r.xMax(), 10);
  EXPECT_EQ(r.yMax(), 25);
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), (Rect{1, 2, 3, 4}));
  struct Case {
    const char* name;
    Rect a, b, out;
  };
  const Case cases[] = {
      {"overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
      {"inside", {0, 0, 10, 10}, {2, 3, 1, 1}, {2, 3, 1, 1}},
      {"apart", {0, 0, 1, 1}, {5, 5, 1, 1}, {0, 0, 0, 0}},
      {"touching edges", {0, 0, 1, 1}, {1, 0, 1, 1}, {1, 0, 0, 1}},
      {"an empty one", {0, 0, 0, 10}, {0, 0, 10, 10}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Rect::Intersection(c.a, c.b), c.out) << c.name;

  Color black{0, 0, 0, 1}, white = Color::white();
  EXPECT_EQ(Color::Lerp(black, white, 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(Color::Lerp(black, white, 2), white);
  EXPECT_EQ(Color::Lerp(black, white, -1), black);
  // Exact at both ends where a + (b - a) * t is not: 1 + (1e-8 - 1) rounds to 0.
  EXPECT_EQ(Mathf::Lerp(1, 1e-8f, 1), 1e-8f);
  EXPECT_EQ(Mathf::Lerp(1e-8f, 1, 0), 1e-8f);
  EXPECT_EQ(Vector3::Lerp({1, 1, 1}, {1e-8f, 0, 2}, 1), (Vector3{1e-8f, 0, 2}));
  EXPECT_EQ(Color::Lerp({1, 1, 1, 1}, {1e-8f, 0, 0, 0}, 1), (Color{1e-8f, 0, 0, 0}));
}

}  // namespace
