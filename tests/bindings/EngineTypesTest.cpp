// Engine types as scripts see them: creation, transforms, the base chain and destroyed objects.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "tests/support/ScriptEngineFixture.h"

namespace {

// The engine keeps its data in a folder of the test's own.
using EngineTypesTest = testing_support::ScriptEngineTest;

// Positions follow the parent: the root at (1, 2, 3) and the child's local (1, 0, 0) put the child
// at x = 1 + 1 = 2 and z = 3.
TEST_F(EngineTypesTest, ScriptsBuildAndMoveSceneObjects) {
  ASSERT_EQ(Run(R"(
    root = GameObject.New('root')
    child = GameObject.New('child')
    child.transform:SetParent(root.transform)
    root.transform.position = { x = 1, y = 2, z = 3 }
    child.transform.localPosition = { x = 1, y = 0, z = 0 }
  )"), "");
  // Comparing with == checks that different ways to an object lead to the same one. An index past
  // the last child gives nil, not an error.
  const EvalCase cases[] = {
      {"child.transform.position.x", "2"},
      {"child.transform.position.z", "3"},
      {"child.transform.parent == root.transform", "true"},
      {"root.transform:Find('child').gameObject == child", "true"},
      {"root.transform.childCount", "1"},
      {"root.transform:GetChild(5)", "nil"},
      {"child.name", "child"},
      {"tostring(root)", "root (GameObject)"},
      {"root.activeSelf", "true"},
      {"root.transform.gameObject.transform == root.transform", "true"},
  };
  ExpectEvals(cases);
}

TEST_F(EngineTypesTest, DestroyedSceneObjectsReadAsNone) {
  // Destroying the game object takes its transform with it, so both script variables are left
  // holding destroyed objects.
  ASSERT_EQ(Run("go = GameObject.New('x'); t = go.transform; Object.DestroyImmediate(go)"), "");
  EXPECT_EQ(RunError("return go.activeSelf"), "attempt to index activeSelf on a nil value");
  EXPECT_EQ(RunError("return t.position"), "attempt to index position on a nil value");
  EXPECT_EQ(Eval("go == t"), "true");  // both destroyed
  EXPECT_EQ(Eval("tostring(go)"), "null");
}

TEST_F(EngineTypesTest, DeferredDestroyWaitsForTheFrameEnd) {
  // Destroy only marks the object: its name can still be read until the frame has run.
  ASSERT_EQ(Run("go = GameObject.New('x'); Object.Destroy(go)"), "");
  EXPECT_EQ(Eval("go.name"), "x");
  engine->RunFrame(0.016);
  EXPECT_EQ(RunError("return go.name"), "attempt to index name on a nil value");

  // With a delay in game seconds.
  ASSERT_EQ(Run("late = GameObject.New('late'); Object.Destroy(late, 0.5)"), "");
  engine->RunFrame(0.3);
  EXPECT_EQ(Eval("late.name"), "late");
  // The two frames add up to 0.6 seconds. After 0.3 the delay of 0.5 has not passed, and after 0.6
  // it has.
  engine->RunFrame(0.3);
  EXPECT_EQ(RunError("return late.name"), "attempt to index name on a nil value");
}

}  // namespace
