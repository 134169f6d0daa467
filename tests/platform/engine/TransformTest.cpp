/*
 * Checks the rotation and hierarchy rules of Transform against values worked out by hand. Small
 * cases set local position, angles and scale on a parent and child and compare the world values
 * that come out, then go the other way to see that the inverse gives the input back. Results are
 * compared through Near because float rotations are rarely exact, and the overload here adds
 * rotations to the shared helper. Tests that create objects inside a loop destroy them before the
 * next round.
 */
#include <cmath>

#include "tests/support/EngineFixture.h"

namespace engine_test {

using namespace engine;
using namespace testing_support;

namespace {

using testing_support::Near;

::testing::AssertionResult Near(const Quaternion& a, const Quaternion& b) {
  // The difference is one angle in degrees, not four components, so anything under a hundredth of
  // a degree counts as equal.
  if (Quaternion::Angle(a, b) < 0.01f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << Quaternion::Angle(a, b) << " degrees";
}

using TransformTest = EngineFixture;

TEST_F(TransformTest, EulerConvention) {
  struct Case {
    const char* name;
    Vector3 euler;
    Vector3 forward;  // where +z ends up
    Vector3 up;       // where +y ends up
  };
  // In the last row the roll leaves +z alone, the pitch of 90 turns it to -y, and the yaw cannot
  // move a vector on its own axis. For +y the roll gives -x, the pitch leaves that alone, and the
  // yaw turns it to +z.
  const Case cases[] = {
      {"none", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {"yaw right", {0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
      {"pitch down", {90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
      {"roll left", {0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
      // z first, then x, then y: the roll does not change where forward points
      {"all three", {90, 90, 90}, {0, -1, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Quaternion q = Quaternion::Euler(c.euler);
    EXPECT_TRUE(Near(q * Vector3{0, 0, 1}, c.forward));
    EXPECT_TRUE(Near(q * Vector3{0, 1, 0}, c.up));
    // Angles read back give the same rotation.
    EXPECT_TRUE(Near(Quaternion::Euler(q.eulerAngles()), q));
  }
  EXPECT_TRUE(Near(Quaternion::Euler(10, 20, 30).eulerAngles(), Vector3{10, 20, 30}));
  // Angles are read back without a negative sign, so -10 comes out as 350.
  EXPECT_TRUE(Near(Quaternion::Euler(-10, 0, 0).eulerAngles(), Vector3{350, 0, 0}));
}

TEST_F(TransformTest, WorldFromParentChain) {
  struct Case {
    const char* name;
    Vector3 parent_pos;
    Vector3 parent_euler;
    Vector3 parent_scale;
    Vector3 child_local;
    Vector3 child_world;
  };
  // The last row fixes the order: (0, 0, 1) scaled by 2 is (0, 0, 2), the yaw of 90 turns it to
  // (2, 0, 0), and the move by 10 gives (12, 0, 0). Moving before scaling or turning would end
  // elsewhere.
  const Case cases[] = {
      {"translation", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
      {"rotation", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}},
      {"scale", {0, 0, 0}, {0, 0, 0}, {2, 3, 4}, {1, 1, 1}, {2, 3, 4}},
      {"scale then rotate then move", {10, 0, 0}, {0, 90, 0}, {2, 2, 2}, {0, 0, 1}, {12, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* p = GameObject::Create("p");
    GameObject* ch = GameObject::Create("c", p->transform());
    p->transform()->SetLocalPosition(c.parent_pos);
    p->transform()->SetLocalEulerAngles(c.parent_euler);
    p->transform()->SetLocalScale(c.parent_scale);
    ch->transform()->SetLocalPosition(c.child_local);
    EXPECT_TRUE(Near(ch->transform()->position(), c.child_world));
    EXPECT_TRUE(Near(p->transform()->InverseTransformPoint(c.child_world), c.child_local));
    // Setting the world position back gives the same local one.
    ch->transform()->SetPosition(c.child_world);
    EXPECT_TRUE(Near(ch->transform()->localPosition(), c.child_local));
    Object::DestroyImmediate(p);
  }
}

TEST_F(TransformTest, ThreeLevelsAndWorldRotation) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a->transform());
  GameObject* c = GameObject::Create("c", b->transform());
  a->transform()->SetLocalEulerAngles({0, 90, 0});
  b->transform()->SetLocalPosition({0, 0, 2});
  b->transform()->SetLocalEulerAngles({0, 90, 0});
  c->transform()->SetLocalPosition({0, 0, 1});
  // a turns b's offset to +x; b's own turn makes c's offset point along -z.
  EXPECT_TRUE(Near(c->transform()->position(), {2, 0, -1}));
  EXPECT_TRUE(Near(c->transform()->forward(), {0, 0, -1}));
  // The parents together turn by 180 degrees, so a world rotation of zero has to be stored as a
  // local yaw of 180 that cancels them.
  c->transform()->SetEulerAngles({0, 0, 0});
  EXPECT_TRUE(Near(c->transform()->forward(), {0, 0, 1}));
  EXPECT_TRUE(Near(c->transform()->localRotation(), Quaternion::Euler(0, 180, 0)));
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocal) {
  for (bool stays : {true, false}) {
    SCOPED_TRACE(stays ? "world stays" : "local stays");
    GameObject* p = GameObject::Create("p");
    p->transform()->SetLocalPosition({5, 0, 0});
    p->transform()->SetLocalEulerAngles({0, 90, 0});
    // With the world pose kept, the child's local scale must become a half, so that its lossy
    // scale is still 1 under this parent.
    p->transform()->SetLocalScale({2, 2, 2});
    GameObject* ch = GameObject::Create("c");
    ch->transform()->SetLocalPosition({1, 2, 3});
    ch->transform()->SetLocalEulerAngles({0, 45, 0});
    ch->transform()->SetParent(p->transform(), stays);
    EXPECT_EQ(ch->transform()->parent(), p->transform());
    EXPECT_EQ(p->transform()->GetChild(0), ch->transform());
    if (stays) {
      EXPECT_TRUE(Near(ch->transform()->position(), {1, 2, 3}));
      EXPECT_TRUE(Near(ch->transform()->rotation(), Quaternion::Euler(0, 45, 0)));
      EXPECT_TRUE(Near(ch->transform()->lossyScale(), {1, 1, 1}));
    } else {
      EXPECT_TRUE(Near(ch->transform()->localPosition(), {1, 2, 3}));
      // Worked through, (1, 2, 3) doubles to (2, 4, 6), turns to (6, 4, -2) and moves to (11, 4,
      // -2).
      EXPECT_TRUE(Near(ch->transform()->position(), p->transform()->TransformPoint({1, 2, 3})));
    }
    ch->transform()->SetParent(nullptr);
    EXPECT_EQ(p->transform()->childCount(), 0);
    // The child was detached just above, so the two are separate roots and each needs its own
    // call.
    Object::DestroyImmediate(p);
    Object::DestroyImmediate(ch);
  }
}

TEST_F(TransformTest, FindByPath) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root->transform());
  GameObject* b = GameObject::Create("b", a->transform());
  // A second object named b, this time directly under root. Find("b") must give this one although
  // the nested b was created first, because a name without a slash looks at direct children only.
  GameObject::Create("b", root->transform());
  b->SetActive(false);
  Transform* r = root->transform();
  EXPECT_EQ(r->Find("a"), a->transform());
  EXPECT_EQ(r->Find("a/b"), b->transform());  // inactive ones too
  EXPECT_EQ(r->Find("b"), r->GetChild(1));
  EXPECT_EQ(r->Find("a/c"), nullptr);
  EXPECT_EQ(r->Find("a/"), nullptr);
  EXPECT_EQ(r->Find(""), nullptr);
  EXPECT_EQ(r->Find("b/a"), nullptr);
  EXPECT_EQ(b->transform()->root(), r);
  EXPECT_EQ(r->GetChild(5), nullptr);
}

TEST_F(TransformTest, ForwardDirection) {
  Transform* t = GameObject::Create("a")->transform();
  // The tiny last vector comes after (1, 1, 1), so its check passes only if a length of 0.001
  // still turns the transform.
  const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -3}, {0, 1, 0}, {0, -1, 0}, {1, 1, 1}, {0, 0, 0.001f}};
  for (const Vector3& d : dirs) {
    t->SetForward(d);
    EXPECT_TRUE(Near(t->forward(), d.Normalized()));
  }
  // Start from +x, so that accepting the tiny +z vector below would visibly change the rotation.
  // Ignored directions must leave it exactly as it was, hence the comparison without tolerance.
  t->SetForward({1, 0, 0});
  Quaternion before = t->rotation();
  t->SetForward({0, 0, 0});
  t->SetForward({0, 0, 0.000001f});
  EXPECT_EQ(t->rotation(), before);
  // Looking sideways keeps the up axis up.
  t->SetForward({1, 0, 1});
  EXPECT_TRUE(Near(t->up(), {0, 1, 0}));
}

}  // namespace
}  // namespace engine_test
