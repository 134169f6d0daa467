// Ray casts against the collider shapes: where they hit, what they skip, and the nearest of several.
#include <string>

#include "platform/engine/Physics.h"
#include "tests/support/EngineFixture.h"

namespace engine_test {

using namespace engine;
using namespace testing_support;

namespace {

constexpr float kEps = 1e-4f;

using RaycastTest = EngineFixture;

// The object is kept for changing and destroying the shape, the collider for comparing with
// hit.collider.
struct Shape {
  GameObject* go;
  Collider* collider;
};

Shape Sphere(const Vector3& at, float radius) {
  GameObject* go = GameObject::Create("sphere");
  go->transform()->SetPosition(at);
  auto* c = go->AddComponent<Collider>([radius](Collider& c) { c.SetRadius(radius); });
  return {go, c};
}

Shape Box(const Vector3& at, const Vector3& size, const Vector3& euler = {}) {
  GameObject* go = GameObject::Create("box");
  go->transform()->SetPosition(at);
  go->transform()->SetEulerAngles(euler);
  auto* c = go->AddComponent<BoxCollider>([size](BoxCollider& b) { b.size = size; });
  return {go, c};
}

// The size spans the plane about its centre, so the default 10 by 10 ends 5 units out on each
// side; a ray at x = 6 passes the edge.
Shape Plane(const Vector3& at, const Vector3& euler = {}, Vector2 size = {10, 10}) {
  GameObject* go = GameObject::Create("plane");
  go->transform()->SetPosition(at);
  go->transform()->SetEulerAngles(euler);
  auto* c = go->AddComponent<PlaneCollider>([size](PlaneCollider& p) { p.size = size; });
  return {go, c};
}

TEST_F(RaycastTest, EachShapeIsHitWhereTheRayMeetsIt) {
  const Vector3 down{0, -1, 0};
  // make is a plain function pointer, so each shape is built inside the loop and stands alone
  // while its ray is cast. Reach is inclusive: from y = 5 the top at y = 1 is 4 away, so 3.9
  // misses and 4 hits. The cube turned 45 degrees meets the ray with an edge, at half its
  // diagonal, 1.41421. A ray starting inside a sphere does not hit it, while planes are hit from
  // either side.
  const struct {
    const char* name;
    Shape (*make)();
    Vector3 origin, direction;
    float maxDistance;
    bool hits;
    Vector3 point;
  } cases[] = {
      {"sphere from above", [] { return Sphere({0, 0, 0}, 1); }, {0, 5, 0}, down, 100, true, {0, 1, 0}},
      {"sphere missed", [] { return Sphere({0, 0, 0}, 1); }, {2, 5, 0}, down, 100, false, {}},
      {"sphere from inside", [] { return Sphere({0, 0, 0}, 1); }, {0, 0.5f, 0}, down, 100, false, {}},
      {"sphere behind", [] { return Sphere({0, 0, 0}, 1); }, {0, -5, 0}, down, 100, false, {}},
      {"box top", [] { return Box({0, 0, 0}, {2, 2, 2}); }, {0.5f, 5, 0.5f}, down, 100, true, {0.5f, 1, 0.5f}},
      {"box side", [] { return Box({0, 0, 0}, {2, 2, 2}); }, {-5, 0, 0}, {1, 0, 0}, 100, true, {-1, 0, 0}},
      {"box turned 45 degrees", [] { return Box({0, 0, 0}, {2, 2, 2}, {0, 45, 0}); }, {-5, 0, 0}, {1, 0, 0}, 100,
       true, {-1.41421f, 0, 0}},
      {"box beyond reach", [] { return Box({0, 0, 0}, {2, 2, 2}); }, {0, 5, 0}, down, 3.9f, false, {}},
      {"box just in reach", [] { return Box({0, 0, 0}, {2, 2, 2}); }, {0, 5, 0}, down, 4, true, {0, 1, 0}},
      {"flat ground", [] { return Plane({0, 0, 0}); }, {1, 2, 1}, down, 100, true, {1, 0, 1}},
      {"ground from below", [] { return Plane({0, 0, 0}); }, {1, -2, 1}, {0, 1, 0}, 100, true, {1, 0, 1}},
      {"off the ground's edge", [] { return Plane({0, 0, 0}); }, {6, 2, 0}, down, 100, false, {}},
      {"along the ground", [] { return Plane({0, 0, 0}); }, {-8, 0, 0}, {1, 0, 0}, 100, false, {}},
      {"slope of 45 degrees", [] { return Plane({0, 0, 0}, {-45, 0, 0}); }, {0, 5, 2}, down, 100, true, {0, 2, 2}},
  };
  for (auto& c : cases) {
    Shape s = c.make();
    RaycastHit hit;
    // No real hit has a negative distance, so -1 still standing afterwards shows that a miss wrote
    // nothing.
    hit.distance = -1;
    const bool got = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance);
    EXPECT_EQ(got, c.hits) << c.name;
    if (got && c.hits) {
      EXPECT_TRUE(Near(hit.point, c.point)) << c.name << ": " << hit.point.x << " " << hit.point.y << " " << hit.point.z;
      EXPECT_NEAR(hit.distance, Vector3::Distance(c.origin, c.point), kEps) << c.name;
      EXPECT_EQ(hit.collider, s.collider) << c.name;
    } else {
      EXPECT_EQ(hit.distance, -1) << c.name << ": a miss leaves the hit alone";
    }
    Object::DestroyImmediate(s.go);
  }
}

TEST_F(RaycastTest, ScaleAppliesToTheShapes) {
  Shape box = Box({0, 0, 0}, {1, 1, 1});
  // Half extents become 2, 1 and 2: x = 1.5 is inside and the top lies at y = 1, while x = 2.5 is
  // outside. Unscaled, the box would end at 0.5 and both rays would miss.
  box.go->transform()->SetLocalScale({4, 2, 4});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1.5f, 5, 0}, {0, -1, 0}, hit));
  EXPECT_TRUE(Near(hit.point, {1.5f, 1, 0}));
  EXPECT_FALSE(Physics::Raycast({2.5f, 5, 0}, {0, -1, 0}, hit));
}

TEST_F(RaycastTest, TheNearestHitOnTheMaskedLayersOfLiveColliders) {
  Shape low = Plane({0, 0, 0});
  Shape high = Plane({0, 1, 0});
  Shape top = Plane({0, 2, 0});
  high.go->SetLayer(8);
  top.go->SetLayer(8);
  top.collider->SetIsTrigger(true);  // triggers are hit too
  RaycastHit hit;
  // The distance is in world units, not in multiples of the direction: from y = 5 to 2 is 3,
  // though the direction itself has length 3.
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -3, 0}, hit));  // any length of direction
  EXPECT_EQ(hit.collider, top.collider);
  EXPECT_NEAR(hit.distance, 3, kEps);

  top.collider->SetEnabled(false);
  // Bit 8 selects layer 8, so low on layer 0 is left out; with top disabled, high is the nearest
  // left.
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, Physics::kInfinity, 1 << 8));
  EXPECT_EQ(hit.collider, high.collider);
  high.go->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, Physics::kInfinity, 1 << 8));
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, Physics::kInfinity, 1));
  EXPECT_EQ(hit.collider, low.collider);
  Object::DestroyImmediate(low.go);
  // Nothing is left to hit: top is disabled, high inactive and low destroyed.
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 0, 0}, hit));  // no direction
}

TEST_F(RaycastTest, BoxesAndPlanesTouchTriggersByTheirBoundingSpheres) {
  Shape box = Box({0, 0, 0}, {2, 2, 2});
  Shape ball = Sphere({2.5f, 0, 0}, 1);
  ball.collider->SetIsTrigger(true);
  // Half extents of 1 give a sphere of radius sqrt(1 + 1 + 1) = 1.732. The box itself ends at x =
  // 1 and the ball begins at 1.5, so the shapes do not touch, but their bounding spheres do.
  EXPECT_NEAR(box.collider->worldRadius(), std::sqrt(3.0f), kEps);
  EXPECT_TRUE(box.collider->Overlaps(*ball.collider));  // 2.5 < 1.732 + 1
  Shape ground = Plane({0, 0, 0}, {}, {6, 8});
  // Half sides of 3 and 4 give sqrt(9 + 16) = 5.
  EXPECT_NEAR(ground.collider->worldRadius(), 5, kEps);
}

}  // namespace

}  // namespace engine_test
