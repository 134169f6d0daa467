// The camera components as scripts see them: overloads by count and type with the error texts, the
// enumerations in the ZVCameraShake module, fields with their defaults, curves shared with a shake, and
// destroyed components.
#include "platform/engine/Random.h"
#include "platform/rig/VirtualCamera.h"
#include "platform/tween/Tween.h"
#include "scene/ImageEffect_RadialBlur.h"
#include "scene/VirtualCamRotate.h"
#include "scene/VirtualLookForward.h"
#include "scene/ZVCameraMove.h"
#include "scene/ZVCameraShake.h"
#include "tests/support/ComponentFixture.h"

namespace {

// Drives the camera components through Lua and compares results and error texts as strings. Each
// test creates its objects in C++, publishes them with SetGlobalObject, and then uses Run for
// statements, Eval and ExpectEvals for expressions, and RunError for calls that must fail. Globals
// assigned in one Run stay visible to later calls of the same test, so the order of the calls
// matters. Some effects are checked on the C++ side as well, to show that script and component
// work on the same object.
class CameraScriptTest : public testing_support::ComponentTest {};

TEST_F(CameraScriptTest, CameraMoveOverloadsAndFields) {
  engine::GameObject* rig = engine::GameObject::Create("rig");
  SetGlobalObject("go", rig);
  ASSERT_EQ(Run(R"(
    go.transform.localPosition = { x = 100, y = 100, z = 0 }
    move = go:AddComponent('ZVCameraMove')
  )"), "");
  // The rows depend on their order, because MoveDelta moves the rig: a drag of -100 times scalex
  // 0.1 takes X from 100 to 110, rounded because 0.1 is not exact in binary. The huge drag then
  // stops at right + boundrect = 260 + 30 = 290 and returns true for the edge.
  ExpectEvals({
      {"move.left", "65"}, {"move.right", "260"}, {"move.top", "150"}, {"move.down", "40"},
      {"string.format('%.2f', move.scalex)", "0.10"}, {"string.format('%.2f', move.scaley)", "0.10"},
      {"move.damp", "5000"}, {"move.boundrect", "30"}, {"move.boundtime", "0.5"},
      {"move:MoveDelta(-100, 0)", "false"},
      {"math.floor(go.transform.localPosition.x + 0.5)", "110"},
      {"move:MoveDelta(-1e6, 0)", "true"},
      {"go.transform.localPosition.x", "290"},
      {"tostring(move)", "rig (ZVCameraMove)"},
      {"go:GetComponent('ZVCameraMove') == move", "true"},
  });
  // Without a time the move is immediate and clamps to the inner rectangle, without the 30 of
  // margin: 500 becomes 260 and 0 becomes 40.
  ASSERT_EQ(Run("move:SetPosition(500, 0)"), "");
  EXPECT_EQ(Eval("go.transform.localPosition.x .. ',' .. go.transform.localPosition.y"), "260,40");
  // The third argument selects the tweened form, and a table with x and y is accepted as a
  // Vector2. The tween is still running after SetDampMove, so a fling does not kill a placement
  // tween.
  ASSERT_EQ(Run("move:SetPosition(100, 100, 0.5); move.boundrect = 0; move:SetDampMove({ x = 1, y = 0 }, 10)"), "");
  EXPECT_EQ(Eval("move.boundrect"), "0");
  EXPECT_TRUE(tween::Tweens::IsTweening(rig->transform()));
  for (const char* call : {"move:SetPosition(1)", "move:SetPosition(1, 2, 3, 4)", "move:SetPosition('a', 2)"})
    EXPECT_EQ(RunError(call), "invalid arguments to method: ZVCameraMove.SetPosition") << call;
  // A method without overloads names the offending argument; the colon call passes move as #1,
  // which makes the number 1 argument #2.
  EXPECT_EQ(RunError("move:SetDampMove(1, 2)"),
            "bad argument #2 to method: ZVCameraMove.SetDampMove (Vector2 expected, got number)");

  // The Lua variable still holds the component after its destruction, yet indexing it fails as it
  // would on nil.
  ASSERT_EQ(Run("Object.DestroyImmediate(move)"), "");
  EXPECT_EQ(RunError("return move.left"), "attempt to index left on a nil value");
}

TEST_F(CameraScriptTest, ShakeEnumerationsAndAddForms) {
  engine::GameObject* go = engine::GameObject::Create("shaker");
  auto* shake = go->AddComponent<ZVCameraShake>();
  SetGlobalObject("shake", shake);
  // Enumeration values print by name and convert both ways. IntToEnum accepts 7, which is no
  // declared curve; rejecting it is left to Add, as checked further down.
  ExpectEvals({
      {"tostring(ZVCameraShake.CameraShakeTarget.Position)", "Position"},
      {"ZVCameraShake.CameraShakeTarget.IntToEnum(1) == ZVCameraShake.CameraShakeTarget.Rotation", "true"},
      {"ZVCameraShake.CameraShakeAmplitudeCurve.FadeInOut75:ToInt()", "3"},
      {"ZVCameraShake.CameraShakeAmplitudeCurve.IntToEnum(7):ToInt()", "7"},
      {"string.format('%.3f', shake.smoothDampTime)", "0.025"},
  });
  EXPECT_EQ(RunError("ZVCameraShake.CameraShakeTarget.Position = 3"),
            "enumeration ZVCameraShake.CameraShakeTarget is read-only");

  // T and C are globals on purpose, since the error cases below use them too. The type of the
  // fifth argument, enumeration or curve, picks the overload.
  ASSERT_EQ(Run(R"(
    T = ZVCameraShake.CameraShakeTarget
    C = ZVCameraShake.CameraShakeAmplitudeCurve
    shake:Add(1, 1, 2, T.Position)
    shake:Add(1, 1, 2, T.Rotation, C.Constant)
    curve = AnimationCurve.New({ { time = 0, value = 2 }, { time = 1, value = 2 } })
    shake:Add(1, 1, 2, T.Position, curve)
  )"), "");
  ASSERT_EQ(shake->shakes.size(), 3u);
  const auto& four = *shake->shakes[0].amplitudeOverLifetimeCurve;
  EXPECT_FLOAT_EQ(four.Evaluate(0), 0) << "four arguments: FadeInOut25";
  EXPECT_FLOAT_EQ(four.Evaluate(0.25f), 1);
  EXPECT_FLOAT_EQ(four.Evaluate(1), 0);
  EXPECT_EQ(shake->shakes[1].target, ZVCameraShake::CameraShakeTarget::Rotation);
  EXPECT_FLOAT_EQ(shake->shakes[1].amplitudeOverLifetimeCurve->Evaluate(0.5f), 1);
  // The script's curve itself: changing its keys changes the shake.
  ASSERT_EQ(Run("curve.keys = { { time = 0, value = 5 } }"), "");
  // A curve with one key has that key's value at every time, so 5 here can only come from the new
  // keys; the old ones gave 2.
  EXPECT_FLOAT_EQ(shake->shakes[2].amplitudeOverLifetimeCurve->Evaluate(0.5f), 5);

  // The first four fail while an overload is being chosen: a plain 0 is not taken as a target, nor
  // a string as a curve. The last two do match one and fail inside Add, since nil fits the curve
  // parameter and 7 is still a value of the enumeration type.
  const EvalCase errors[] = {
      {"shake:Add(1, 1, 2)", "invalid arguments to method: ZVCameraShake.Add"},
      {"shake:Add(1, 1, 2, 0)", "invalid arguments to method: ZVCameraShake.Add"},
      {"shake:Add(1, 1, 2, T.Position, 'FadeInOut25')", "invalid arguments to method: ZVCameraShake.Add"},
      {"shake:Add(1, 1, 2, T.Position, C.Constant, 1)", "invalid arguments to method: ZVCameraShake.Add"},
      {"shake:Add(1, 1, 2, T.Position, nil)", "Value cannot be null. (Parameter 'curve')"},
      {"shake:Add(1, 1, 2, T.Position, C.IntToEnum(7))", "Unknown enum."},
  };
  for (const EvalCase& e : errors) EXPECT_EQ(RunError(e.expr), e.result) << e.expr;
  // Still the three shakes from before: a call that fails, even inside Add, must not leave a
  // partial entry behind.
  EXPECT_EQ(shake->shakes.size(), 3u);
}

TEST_F(CameraScriptTest, AnimationCurvesFromScripts) {
  ASSERT_EQ(Run(R"(
    c = AnimationCurve.New({ { time = 1, value = 3, inTangent = 2 }, { time = 0, value = 1, outTangent = 2 } })
    empty = AnimationCurve.New()
  )"), "");
  // The keys were given latest first but are stored by time, so keys[1], the first in Lua, is the
  // one at 0. Both tangents equal the slope (3 - 1) / 1 = 2, so the curve is a straight line and
  // gives 2 at 0.5. Outside the keys the end values hold, and a curve without keys gives 0.
  ExpectEvals({
      {"c.length", "2"},
      {"c.keys[1].time .. ',' .. c.keys[1].value .. ',' .. c.keys[1].outTangent", "0,1,2"},
      {"c:Evaluate(-1) .. ',' .. c:Evaluate(2)", "1,3"},
      {"c:Evaluate(0.5)", "2"},
      {"empty:Evaluate(4)", "0"},
  });
  EXPECT_EQ(RunError("AnimationCurve.New(1)"), "invalid arguments to ctor method: AnimationCurve.New");
  // 0 / 0 is NaN, which has no place in an order by time. The assignment fails as a whole, and the
  // curve keeps its two old keys.
  EXPECT_EQ(RunError("c.keys = { { time = 0 / 0, value = 1 } }"), "a curve key needs a time that is a number");
  EXPECT_EQ(Eval("c.length"), "2");
}

TEST_F(CameraScriptTest, VirtualCameraHelpers) {
  engine::GameObject* target = engine::GameObject::Create("target");
  engine::GameObject* go = engine::GameObject::Create("vcam");
  go->AddComponent<rig::VirtualCamera>()->SetFollow(target->transform());
  auto* stage =
      go->AddComponent<rig::FollowOffsetStage>([](rig::FollowOffsetStage& s) { s.followOffset = {0, 0, -15}; });
  SetGlobalObject("rotate", go->AddComponent<VirtualCamRotate>());
  SetGlobalObject("look", go->AddComponent<VirtualLookForward>());
  ExpectEvals({
      {"rotate.maxLeftAngel .. ',' .. rotate.maxRightAngel", "-120,120"},
      {"rotate.maxUpAngel .. ',' .. rotate.maxDownAngel", "40,-10"},
      {"rotate.minForward .. ',' .. rotate.maxForward", "12,15"},
      {"rotate.leftright .. ',' .. rotate.updown", "0,0"},
      {"look.length", "15"},
  });
  // Both inputs are set before the frame so that the orbit applies its distance once; the check
  // after SetNewEuler relies on that.
  ASSERT_EQ(Run("rotate.leftright = 1; rotate.updown = 1"), "");
  Frame();
  ASSERT_EQ(Run("rotate:RevertCam('cam'); rotate:RevertCam('cam2', 0.2)"), "");
  EXPECT_EQ(Eval("Tweens.IsTweening('cam') and Tweens.IsTweening('cam2')"), "true");
  // Kill returns how many tweens it stopped, four for the two calls together. It also keeps them
  // from running during the frames further down.
  EXPECT_EQ(Eval("Tweens.Kill('cam') + Tweens.Kill('cam2')"), "4");
  for (const char* call : {"rotate:RevertCam()", "rotate:RevertCam('a', 1, 2)", "rotate:RevertCam('a', 'b')"})
    EXPECT_EQ(RunError(call), "invalid arguments to method: VirtualCamRotate.RevertCam") << call;

  ASSERT_EQ(Run("look:SetNewEuler({ x = 0, y = 90, z = 0 })"), "");
  EXPECT_NEAR(stage->followOffset.x, 12, 1e-4f) << "the distance applied last by the orbit";
  // Setting length alone is not what is tested: PreviewInPlay applies it. Comparing the magnitude
  // leaves the direction set by SetNewEuler out of it.
  ASSERT_EQ(Run("look.length = 3; look:PreviewInPlay()"), "");
  EXPECT_NEAR(stage->followOffset.Magnitude(), 3, 1e-4f);
  ASSERT_EQ(Run("look:TweenAway(6, 0.1)"), "");
  // Ten frames have to cover the 0.1 s of the tween for the distance to arrive at 6.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_NEAR(stage->followOffset.Magnitude(), 6, 1e-4f);
}

TEST_F(CameraScriptTest, RadialBlurAndTheUnregisteredHelpers) {
  engine::GameObject* go = engine::GameObject::Create("cam");
  go->AddComponent<engine::Camera>();
  auto* blur = go->AddComponent<ImageEffect_RadialBlur>();
  Frame();
  SetGlobalObject("blur", blur);
  // This reference does not keep the material alive: it tests false once the material is
  // destroyed, which the last check uses.
  engine::Ref<engine::Material> m = blur->RadialBlurMaterial;
  ExpectEvals({
      {"string.format('%.2f,%.2f', blur.SampleDist, blur.SampleStrength)", "0.17,2.09"},
      {"blur.RadialBlurShader == Shader.Find('Tamvek/ImageEffect/Unlit/RadialBlur')", "true"},
      {"ImageEffect_RadialBlur.RadialBlurMaterial", "nil"},
      {"LookAtMainCamera", "nil"},
      {"LayerCull", "nil"},
      // Not registered for scripts, yet scene data and AddComponent know them by name.
      {"GameObject.New('x'):AddComponent('LayerCull') ~= nil", "true"},
  });
  // OnDisable must leave the material in place; the explicit OnDestroy below is what destroys it,
  // although the component itself still exists.
  ASSERT_EQ(Run("blur.SampleDist = 0; blur.RadialBlurShader = Shader.Find('Custom/Other'); blur:OnDisable()"), "");
  EXPECT_EQ(blur->SampleDist, 0);
  EXPECT_EQ(blur->RadialBlurShader->GetName(), "Custom/Other");
  EXPECT_TRUE(m);
  ASSERT_EQ(Run("blur:OnDestroy()"), "");
  EXPECT_FALSE(m);
}

}  // namespace
