// EngineUtils and ZVMethodExtension as scripts call them: the geometry and screen tests at their edges,
// text helpers, layers, legacy animation, the camera stack, the rig helpers and their tweens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bindings/Bindings.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resource.h"
#include "platform/engine/Settings.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "scene/EngineUtils.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScriptEngineFixture.h"

namespace {

// Scripts run by Run() leave their globals in the script state, so the expressions given to
// ExpectEvals later in the same test can use them. Set-up scripts sit in ASSERT_EQ(Run(...), "")
// because an empty text means success; without that stop, one script error would surface as a
// string of misleading failures on missing globals.
class ScriptUtilityTest : public testing_support::ScriptEngineTest {
 protected:
  // The expected pixels below follow from this size: the centre is 400,300 and x = 800 is the
  // right edge.
  testing_support::ScreenSize screen{800, 600};
};

// Points are plain tables, so no scene object is needed. E, v, o and east are left global on
// purpose: a local would be gone when the expressions below are evaluated.
TEST_F(ScriptUtilityTest, RangeChecks) {
  ASSERT_EQ(Run(R"(
    E = EngineUtils
    function v(x, y, z) return { x = x, y = y, z = z } end
    o = v(0, 0, 0)
    east = v(0, 90, 0)  -- facing +x
  )"), "");
  // The last sector argument is a half-opening, measured to either side of the facing. The offset
  // (1, 0, 2) lies atan(1/2), about 26.6 degrees, off +z and passes 30, while (1, 0, 1) lies at 45
  // and fails. In the square, the first size bounds the sideways offset and the second the forward
  // one: (1.5, 0, 0.2) passes 2 and 0.5, but swapping the two offsets fails. ToPlane is the first
  // point minus the second with y dropped: 5 - 2 = 3 and 1 - 4 = -3.
  ExpectEvals({
      {"a full turn is a pure radius test", "E.CheckInSector(o, v(0, 0, -2), 3, v(0, 0, 0), 360)", "true"},
      {"exactly at the radius is outside", "E.CheckInSector(o, v(0, 0, 3), 3, v(0, 0, 0), 360)", "false"},
      {"ahead within the half-opening", "E.CheckInSector(o, v(1, 0, 2), 3, v(0, 0, 0), 30)", "true"},
      {"45 degrees off a 30 degree half-opening", "E.CheckInSector(o, v(1, 0, 1), 3, v(0, 0, 0), 30)", "false"},
      {"the facing turns with the Euler angles", "E.CheckInSector(o, v(2, 0, 0), 3, east, 10)", "true"},
      {"behind a turned facing", "E.CheckInSector(o, v(-2, 0, 0), 3, east, 90)", "false"},
      {"coinciding points are within any angle", "E.CheckCircleAngel(o, o, east, 0)", "true"},
      {"radius, strictly", "E.CheckCircleRadius(o, v(0, 2, 0), 2)", "false"},
      {"square: 0.9 ahead and 0.9 right", "E.CheckInSquare(o, v(0.9, 0, 0.9), v(0, 0, 0), 1, 1)", "true"},
      {"square: 1.5 ahead", "E.CheckInSquare(o, v(0, 0, 1.5), v(0, 0, 0), 1, 1)", "false"},
      {"hW bounds the right offset", "E.CheckInSquare(o, v(1.5, 0, 0.2), v(0, 0, 0), 2, 0.5)", "true"},
      {"hH bounds the forward offset", "E.CheckInSquare(o, v(0.2, 0, 1.5), v(0, 0, 0), 2, 0.5)", "false"},
      {"square turned: forward is +x", "E.CheckInSquare(o, v(1.5, 0, 0), east, 2, 0.5)", "false"},
      {"square turned: right is -z", "E.CheckInSquare(o, v(0, 0, -1.5), east, 2, 0.5)", "true"},
      {"height does not count", "E.CheckInSquare(o, v(0, 9, 0), v(0, 0, 0), 1, 1)", "true"},
      {"ToPlane", "E.ToPlane(v(5, 7, 1), v(2, 3, 4)).x .. ' ' .. E.ToPlane(v(5, 7, 1), v(2, 3, 4)).y .. ' ' .. "
                  "E.ToPlane(v(5, 7, 1), v(2, 3, 4)).z", "3 0 -3"},
  });
}

// The script properties stand for C++ statics, so a value written by a script is still there for
// whatever runs later in the process. The test must therefore put the defaults back itself.
TEST_F(ScriptUtilityTest, OffsetsScriptsSetAndReadBack) {
  // The body offset is formatted because 0.1 held as a float becomes about 0.1000000015 when
  // widened to a Lua number, and plain printing would show the extra digits.
  ExpectEvals({
      {"body offset default", "string.format('%.3f', EngineUtils.bodyUpOff)", "0.100"},
      {"ground offset default", "EngineUtils.checkGroundOff", "1"},
  });
  // Both 0.5 and 2 are exact as floats, so they read back as the same text without rounding.
  ASSERT_EQ(Run("EngineUtils.bodyUpOff = 0.5; EngineUtils.checkGroundOff = 2"), "");
  ExpectEvals({{"written", "EngineUtils.bodyUpOff .. ' ' .. EngineUtils.checkGroundOff", "0.5 2"}});
  // Read directly from C++, which shows that the assignment reached the static and not just a
  // field of the script table.
  EXPECT_EQ(EngineUtils::bodyUpOff, 0.5f);
  EngineUtils::bodyUpOff = 0.1f;  // statics outlive the fixture
  EngineUtils::checkGroundOff = 1.0f;
  // A value of the wrong type raises an error that names the property and the type it got.
  EXPECT_EQ(RunError("EngineUtils.bodyUpOff = 'high'"),
            "bad value for EngineUtils.bodyUpOff (number expected, got string)");
}

// The order matters: the errors for a missing camera can only be seen before the script below
// creates one.
TEST_F(ScriptUtilityTest, ScreenAndViewport) {
  ASSERT_EQ(Run(R"(
    E = EngineUtils
    function v(x, y, z) return { x = x, y = y, z = z } end
  )"), "");
  // Leaving the camera out and passing nil both fall back to the main camera, so both fail in the
  // same way while there is none.
  EXPECT_EQ(RunError("E.World2PT(v(0, 0, 5))"), "World2PT: no camera given and there is no main camera");
  EXPECT_EQ(RunError("E.World2VP(v(0, 0, 5), nil)"), "World2VP: no camera given and there is no main camera");
  // The tag makes cam the main camera. sideCam stays untagged and is turned to face +x, so a point
  // on +x is at its centre only if the camera argument is really used.
  ASSERT_EQ(Run(R"(
    camObject = GameObject.New('cam')
    camObject.tag = 'MainCamera'
    cam = camObject:AddComponent('Camera')
    side = GameObject.New('side')
    side.transform.eulerAngles = v(0, 90, 0)
    sideCam = side:AddComponent('Camera')
  )"), "");
  // World2PT gives pixels plus the depth in z, and CheckInScreen needs that depth to be above 0.
  // World2VP gives 0 to 1 coordinates without a z, so CheckInViewport has to accept a point that
  // lacks one. All bounds are strict: 800 of 800 is already outside. The optional width and height
  // replace the screen size, so x = 250 fails against 200 although the screen is 800 wide.
  ExpectEvals({
      {"ahead maps to the centre", "E.World2PT(v(0, 0, 5)).x .. ',' .. E.World2PT(v(0, 0, 5)).y", "400,300"},
      {"with the depth", "E.World2PT(v(0, 0, 5)).z", "5"},
      {"a given camera", "string.format('%.3f', E.World2PT(v(5, 0, 0), sideCam).x)", "400.000"},
      {"viewport of the main camera", "E.World2VP(v(0, 0, 5)).x .. ',' .. E.World2VP(v(0, 0, 5)).y", "0.5,0.5"},
      {"the viewport point is 2D", "E.World2VP(v(0, 0, 5)).z", "nil"},
      {"in front and inside", "E.CheckInScreen(E.World2PT(v(0, 0, 5)))", "true"},
      {"behind the camera", "E.CheckInScreen(E.World2PT(v(0, 0, -5)))", "false"},
      {"on the edge is outside", "E.CheckInScreen(v(800, 300, 5))", "false"},
      {"at depth 0", "E.CheckInScreen(v(400, 300, 0))", "false"},
      {"a size of its own", "E.CheckInScreen(v(150, 50, 1), 200, 100)", "true"},
      {"outside that size", "E.CheckInScreen(v(250, 50, 1), 200, 100)", "false"},
      {"viewport ignores z", "E.CheckInViewport(v(0.5, 0.5, -3))", "true"},
      {"a 2D viewport point", "E.CheckInViewport(E.World2VP(v(0, 0, 5)))", "true"},
      {"viewport edges are outside", "E.CheckInViewport(v(0, 0.5, 1))", "false"},
      {"past the far edge", "E.CheckInViewport(v(0.5, 1, 1))", "false"},
  });
  // Numbers in place of the point match no accepted argument list, so the call fails instead of
  // returning false.
  EXPECT_EQ(RunError("E.CheckInScreen(1, 2)"), "invalid arguments to method: EngineUtils.CheckInScreen");
}

// Two objects share the name 'b': deep sits under the first child a, and shallow is itself a later
// child of the root. A breadth-first search would meet shallow first, so the result tells the two
// orders apart.
TEST_F(ScriptUtilityTest, GetTransformSearchesInactiveDescendantsDepthFirst) {
  // Both a and 'off' are switched off once the tree stands. The searches for 'b' and 'hidden'
  // therefore have to pass through an inactive parent.
  ASSERT_EQ(Run(R"(
    function make(name, parent)
      local go = GameObject.New(name)
      if parent then go.transform:SetParent(parent.transform) end
      return go
    end
    root = make('root')
    a = make('a', root)
    deep = make('b', a)
    shallow = make('b', root)
    hidden = make('hidden', make('off', root))
    a:SetActive(false)
    hidden.transform.parent.gameObject:SetActive(false)
  )"), "");
  // Results are compared by identity, since comparing names could not tell deep from shallow. The
  // search begins with the start object itself, which is why shallow finds itself by its own name.
  ExpectEvals({
      {"the root itself", "EngineUtils.GetTransform(root.transform, 'root') == root.transform", "true"},
      {"depth first: under the first child before the second", "EngineUtils.GetTransform(root.transform, 'b') == deep.transform", "true"},
      {"under an inactive object", "EngineUtils.GetTransform(root.transform, 'hidden') == hidden.transform", "true"},
      {"names match exactly", "EngineUtils.GetTransform(root.transform, 'B')", "nil"},
      {"none", "EngineUtils.GetTransform(root.transform, 'nothing')", "nil"},
      {"from a subtree", "EngineUtils.GetTransform(shallow.transform, 'b') == shallow.transform", "true"},
  });
  // A missing start is an error, whereas a name that is not found is an ordinary nil.
  EXPECT_EQ(RunError("EngineUtils.GetTransform(nil, 'b')"),
            "bad argument #1 to method: EngineUtils.GetTransform (Transform expected, got nil)");
}

TEST_F(ScriptUtilityTest, DebugSocketWritesOnlyWhileSwitchedOn) {
  // The capture must exist before the script runs, or a line wrongly written by the first,
  // switched-off call would go unnoticed.
  engine::LogCapture log;
  // Five calls, three of them made while the switch is on. The flag is copied into 'on' in the
  // middle of the script because it is off again by the time C++ looks.
  ASSERT_EQ(Run(R"(
    Z = ZVMethodExtension
    Z.DebugSocket(3, 'default con', 'off')
    Z.logSocketEv = true
    Z.DebugSocket(3, 'default con', '')
    Z.DebugSocket(3, 'default con', nil)
    Z.DebugSocket(7, 'pool', 'node a')
    on = Z.logSocketEv
    Z.logSocketEv = false
    Z.DebugSocket(3, 'default con', 'off again')
  )"), "");
  EXPECT_EQ(Eval("on"), "true");
  // An empty text and nil give the same line, which keeps the space after the name. Comparing the
  // whole list also catches lines written while the switch was off.
  EXPECT_EQ(log.Texts(engine::LogLevel::Info),
            (std::vector<std::string>{"socket 3 default con ", "socket 3 default con ", "socket 7 pool node a"}));
}

TEST_F(ScriptUtilityTest, TextAndNumberHelpers) {
  // The 64-bit integers become doubles, and Lua prints those with 14 significant digits, hence the
  // shortened expected texts. The byte 255 can never occur in UTF-8 and comes back as the three
  // bytes of U+FFFD. select('#') counts returned values, so 0 proves that PauseGame returns
  // nothing at all, not a nil.
  ExpectEvals({
      {"group separators and six decimals", "ZVMethodExtension.ToString2({ x = 1234.5, y = 0, z = -2 })",
       "(1,234.500000,0.000000,-2.000000)"},
      {"two components without a z", "ZVMethodExtension.ToString2({ x = 0.25, y = 1e7 })", "(0.250000,10,000,000.000000)"},
      {"a z that is not a number", "ZVMethodExtension.ToString2({ x = 1, y = 2, z = 'up' })", "(1.000000,2.000000)"},
      {"the float's shortest digits", "ZVMethodExtension.ToString2({ x = 1234.5678, y = 0.1 })", "(1,234.567700,0.100000)"},
      {"rounded half away from zero", "ZVMethodExtension.ToString2({ x = 0.0000005, y = -0.0000015 })",
       "(0.000001,-0.000002)"},
      {"no sign on a value that rounds to zero", "ZVMethodExtension.ToString2({ x = -0.0000001, y = -0.0 })",
       "(0.000000,0.000000)"},
      {"large values", "ZVMethodExtension.ToString2({ x = 123456789, y = -1e20 })",
       "(123,456,790.000000,-100,000,000,000,000,000,000.000000)"},
      {"not finite", "ZVMethodExtension.ToString2({ x = 0/0, y = math.huge, z = -math.huge })", "(NaN,Infinity,-Infinity)"},
      {"UTF-8 bytes", "ZVMethodExtension.StringToUft8Byte('h\\195\\169') == 'h\\195\\169'", "true"},
      {"ill-formed bytes read as U+FFFD", "ZVMethodExtension.StringToUft8Byte('a\\255') == 'a\\239\\191\\189'", "true"},
      {"Int64ToNumber", "ZVMethodExtension.Int64ToNumber(-9007199254740993LL)", "-9.007199254741e+15"},
      {"UInt64ToNumber", "ZVMethodExtension.UInt64ToNumber(18446744073709551615ULL)", "1.844674407371e+19"},
      {"does nothing, returns nothing", "select('#', ZVMethodExtension.PauseGame())", "0"},
  });
}

// The tree is root, child, leaf, with child inactive, so a walk that skipped inactive objects
// would miss both child and leaf.
TEST_F(ScriptUtilityTest, LayersOfWholeTrees) {
  ASSERT_EQ(Run(R"(
    root = GameObject.New('root')
    child = GameObject.New('child')
    child.transform:SetParent(root.transform)
    leaf = GameObject.New('leaf')
    leaf.transform:SetParent(child.transform)
    child:SetActive(false)
    root:SetLayer(3, false)
  )"), "");
  ExpectEvals({
      {"without full only the object", "root.layer .. ' ' .. child.layer", "3 0"},
  });
  // The second argument decides the reach: true takes the whole tree below the object, false the
  // object alone.
  ASSERT_EQ(Run("root:SetLayer(5, true)"), "");
  ExpectEvals({{"full reaches inactive descendants", "root.layer .. ' ' .. child.layer .. ' ' .. leaf.layer", "5 5 5"}});
  // Starting at child changes child and leaf but leaves the root above them on 5.
  ASSERT_EQ(Run("child.transform:SetLayerFull(8)"), "");
  ExpectEvals({{"from a subtree", "root.layer .. ' ' .. child.layer .. ' ' .. leaf.layer", "5 8 8"}});
  // Layers run from 0 to 31, so 32 is the first value refused. The next check reads the whole tree
  // to show that the refusal left no object half changed.
  EXPECT_EQ(RunError("ZVMethodExtension.SetLayerFull(root.transform, 32)"),
            "A scene object can only be on one layer. The layer must be in the range [0...31], not 32");
  ExpectEvals({{"an out-of-range layer changes nothing", "root.layer .. ' ' .. child.layer .. ' ' .. leaf.layer", "5 8 8"}});
}

TEST_F(ScriptUtilityTest, FirstAnimationClipBothWays) {
  // The two clips differ in length, so a start time of 1.5 can only come from walk.
  auto* walk = engine::Resources::Create<engine::AnimationClip>("walk", 1.5f);
  auto* jump = engine::Resources::Create<engine::AnimationClip>("jump", 0.5f);
  auto* anim = engine::GameObject::Create("hero")->AddComponent<engine::Animation>();
  // SetClip makes walk the default clip, the one PlayFirstAnimClip plays. jump is added under
  // another name, and its state is then found as 'hop', not by the clip's own name.
  anim->SetClip(walk);
  anim->AddClip(jump, "hop");
  auto* bare = engine::GameObject::Create("bare")->AddComponent<engine::Animation>();
  SetGlobalObject("anim", anim);
  SetGlobalObject("bare", bare);
  // The time of 'hop' is set first, to show that playing the default clip leaves other states
  // alone. 'back' is a live state, so its time and speed are copied out before the forward call
  // sets them to 0 and 1.
  ASSERT_EQ(Run(R"(
    anim:GetAnimationState('hop').time = 0.25
    anim:PlayFirstAnimClip(false)
    back = anim:GetAnimationState()
    backTime, backSpeed = back.time, back.speed
    ZVMethodExtension.PlayFirstAnimClip(anim)
  )"), "");
  ExpectEvals({
      {"backwards starts at the clip's end", "backTime", "1.5"},
      {"backwards runs at -1", "backSpeed", "-1"},
      {"the default clip's state", "back == anim:GetAnimationState('walk')", "true"},
      {"forward from the start", "back.time .. ' ' .. back.speed", "0 1"},
      {"playing", "anim:IsPlaying('walk')", "true"},
      {"another state by name", "anim:GetAnimationState('hop').time", "0.25"},
      {"no state of that name", "anim:GetAnimationState('run')", "nil"},
      {"no default clip", "bare:GetAnimationState()", "nil"},
  });
  // Without a default clip, asking for the state gives nil, but playing it is an error.
  EXPECT_EQ(RunError("bare:PlayFirstAnimClip()"), "PlayFirstAnimClip: the animation has no default clip");
}

// Helpers can be called as methods on the object or through ZVMethodExtension; the overlay is
// added once each way and ends up in the stack twice.
TEST_F(ScriptUtilityTest, CameraStackAndSharedMaterials) {
  ASSERT_EQ(Run(R"(
    main = GameObject.New('main'):AddComponent('Camera')
    overlay = GameObject.New('overlay'):AddComponent('Camera')
    main:AddStackCamera(overlay)
    ZVMethodExtension.AddStackCamera(main, overlay)
    mr = GameObject.New('mesh'):AddComponent('MeshRenderer')
    lr = GameObject.New('line'):AddComponent('LineRenderer')
  )"), "");
  // The cameras were made by the script, so C++ finds the stack's owner by name among all cameras.
  engine::Camera* main = nullptr;
  for (engine::Camera* c : engine::Camera::allCameras())
    if (c->GetName() == "main") main = c;
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->cameraStack().size(), 2u) << "duplicates are not looked for";
  ASSERT_EQ(Run("main:ClearStackCamera()"), "");
  EXPECT_TRUE(main->cameraStack().empty());

  auto* shared = engine::Resources::Create<engine::Material>(engine::Shader::Find("Unlit"));
  SetGlobalObject("shared", shared);
  ASSERT_EQ(Run("mr.sharedMaterial = shared; lr.sharedMaterial = shared"), "");
  // Counted once the shared material exists and before the getter is called. A getter that cloned
  // the material would raise the count.
  size_t materials = engine::Resources::LiveCount<engine::Material>();
  ExpectEvals({
      {"of a mesh renderer", "ZVMethodExtension.GetSharedMaterial(mr) == shared", "true"},
      {"of a line renderer", "ZVMethodExtension.GetSharedMaterial(lr) == shared", "true"},
  });
  EXPECT_EQ(engine::Resources::LiveCount<engine::Material>(), materials) << "no instance made";
  // The getter accepts the two renderer kinds above; a camera matches neither.
  EXPECT_EQ(RunError("ZVMethodExtension.GetSharedMaterial(main)"),
            "invalid arguments to method: ZVMethodExtension.GetSharedMaterial");
}

// vcam has a framing stage beside it, while other has a follow-offset stage. Setting the framing
// screen Y on other has nothing to act on and must neither fail nor alter the offset.
TEST_F(ScriptUtilityTest, VirtualCameraLensFramingAndTweens) {
  ASSERT_EQ(Run(R"(
    framed = GameObject.New('framed')
    vcam = framed:AddComponent('VirtualCamera')
    framing = framed:AddComponent('FramingStage')
    follow = GameObject.New('follow')
    other = follow:AddComponent('VirtualCamera')
    offset = follow:AddComponent('FollowOffsetStage')
    vcam:ChangeFieldOfView(55)
    ZVMethodExtension.ChangeOrthoSize(vcam, 6)
    vcam:SetFramingScreenY(0.25)
    other:SetFramingScreenY(0.25)
    seen = {}
    ZVMethodExtension.TweenVCameraOrthoSize(vcam, 8, 1, function(v) seen[#seen + 1] = v end)
    ZVMethodExtension.TweenVCameraOrthoSize(other, 2, 1, nil)
    values = {}
    t = ZVMethodExtension.TweenToFloat(function(v) values[#values + 1] = v end, 10, 20, 0.5)
  )"), "");
  // These run before any frame has passed, so the tweens have been started but have not moved
  // anything: the size is still the 6 set by hand.
  ExpectEvals({
      {"field of view", "vcam.Lens.FieldOfView", "55"},
      {"orthographic size", "vcam.Lens.OrthographicSize", "6"},
      {"framing screen Y", "framing.screenY", "0.25"},
      {"another body stage is left alone", "offset.followOffset.z", "-10"},
      {"TweenToFloat returns its tweener", "t:IsActive()", "true"},
  });
  // The expected values fit steps of 0.25 s and the easing 1 - (1 - t)^2. Halfway through its
  // second, the lens is at 6 + 2 x 0.75 = 7.5. The float tween lasts 0.5 s, so it gives 10 + 10 x
  // 0.75 = 17.5 and then 20.
  Frames(2);
  // Kill is not just a reading: it removes the lens tween and returns how many it ended. It has to
  // stay last, after the checks that need the tween alive.
  ExpectEvals({
      {"each step writes the lens, then calls back", "#seen .. ' ' .. seen[2] .. ' ' .. vcam.Lens.OrthographicSize",
       "2 7.5 7.5"},
      {"without a function the lens still moves", "other.Lens.OrthographicSize", "4"},
      {"the float tween reached its end", "#values .. ' ' .. values[1] .. ' ' .. values[2]", "2 17.5 20"},
      {"and ended", "t:IsActive()", "false"},
      {"the camera is the target", "Tweens.Kill(vcam)", "1"},
  });
  // Had the tween survived, a third call would have been recorded and the size would have moved on
  // past 7.5.
  Frames(1);
  EXPECT_EQ(Eval("#seen .. ' ' .. vcam.Lens.OrthographicSize"), "2 7.5") << "killed by its target";
  // TweenToFloat cannot do without its function, unlike the lens tween above, which accepts nil.
  EXPECT_EQ(RunError("ZVMethodExtension.TweenToFloat(nil, 0, 1, 1)"), "Value cannot be null. (Parameter 'fn')");
}

}  // namespace
