// What scripts reach of the engine layer: components by name (and the inactive-object pattern for
// setting fields before the creation calls), Time, layers, cameras and render resources.
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/support/ScriptEngineFixture.h"

namespace {

// These tests run scripts against a live engine and read the results back as text. Scripts set up
// the scene through Run, the C++ side moves time on with engine->RunFrame, and tables of
// expressions check the state that is left.
class EngineScriptTest : public testing_support::ScriptEngineTest {
 protected:
  // As a member it is in place before SetUp runs and lasts as long as the fixture. Screen.width
  // and the projected centre of 400, 300 depend on this size.
  testing_support::ScreenSize screen{800, 600};
};

TEST_F(EngineScriptTest, ComponentsByName) {
  // The child is switched off on purpose: a search through children then has to skip it unless the
  // second argument asks for inactive objects as well.
  ASSERT_EQ(Run(R"(
    root = GameObject.New('root')
    child = GameObject.New('child')
    child.transform:SetParent(root.transform)
    child:SetActive(false)
    mr = child:AddComponent('MeshRenderer')
    cam = root:AddComponent('Camera')
    lb = root:AddComponent('LuaBehaviour')
  )"), "");
  const EvalCase cases[] = {
      {"tostring(cam)", "root (Camera)"},
      {"root:GetComponent('Camera') == cam", "true"},
      {"root:GetComponent('Behaviour') == cam", "true"},  // found by a base kind, pushed as itself
      {"root:GetComponent('LuaBehaviour') == lb", "true"},
      {"root:GetComponent('Transform') == root.transform", "true"},
      {"root:GetComponent('MeshRenderer')", "nil"},
      {"root:GetComponent('NoSuchType')", "nil"},
      {"root:GetComponentInChildren('Renderer')", "nil"},  // the child is inactive
      {"tostring(root:GetComponentInChildren('Renderer', true))", "child (MeshRenderer)"},
      {"cam:GetComponent('LuaBehaviour') == lb", "true"},
      {"root.transform:GetComponentInChildren('MeshRenderer', true) == mr", "true"},
  };
  ExpectEvals(cases);
  // Looking up an unknown name gives nil, but adding one is an error. A known type can be refused
  // too: Renderer is a base kind, and Transform already comes with the object.
  EXPECT_EQ(RunError("root:AddComponent('NoSuchType')"), R"(AddComponent: there is no component type named "NoSuchType")");
  EXPECT_EQ(RunError("root:AddComponent('Renderer')"), "AddComponent: a Renderer cannot be added on its own");
  EXPECT_EQ(RunError("root:AddComponent('Transform')"), "AddComponent: a Transform cannot be added on its own");
}

TEST_F(EngineScriptTest, FieldsBeforeTheCreationCallsOnAnInactiveObject) {
  // Awake does not run while the object is inactive, so the callback table can be attached first.
  // `before` is taken ahead of the activation and stays nil; SetActive(true) then runs Awake,
  // which finds speed = 3.
  ASSERT_EQ(Run(R"(
    go = GameObject.New('x')
    go:SetActive(false)
    lb = go:AddComponent('LuaBehaviour')
    lb:SetCallback({ Awake = function(self) seen = self.speed end, speed = 3 })
    before = seen
    go:SetActive(true)
  )"), "");
  EXPECT_EQ(Eval("before"), "nil");
  EXPECT_EQ(Eval("seen"), "3");
}

TEST_F(EngineScriptTest, TimeLayersAndRandom) {
  // Two frames of 0.1 seconds give a frame count of 2 and an unscaled time of 0.20. Times are
  // rounded to two digits in the checks because sums of 0.1 are not exact.
  engine->RunFrame(0.1);
  engine->RunFrame(0.1);
  // A layer's mask is 1 shifted by its number: Ground is layer 8, so 256, and together with
  // Default, layer 0, it is 256 + 1 = 257.
  const EvalCase cases[] = {
      {"Time.frameCount", "2"},
      {"string.format('%.2f', Time.deltaTime)", "0.10"},
      {"string.format('%.2f', Time.unscaledTime)", "0.20"},
      {"Time.timeScale", "1"},
      {"LayerMask.NameToLayer('Ground')", "8"},
      {"LayerMask.LayerToName(0)", "Default"},
      {"LayerMask.GetMask('Ground')", "256"},
      {"LayerMask.GetMask({'Ground', 'Default'})", "257"},
      {"Screen.width", "800"},
  };
  ExpectEvals(cases);
  // The scale affects deltaTime but not its unscaled twin: a frame of 0.1 at scale 0.5 reads as
  // 0.05 and 0.10.
  ASSERT_EQ(Run("Time.timeScale = 0.5"), "");
  engine->RunFrame(0.1);
  EXPECT_EQ(Eval("string.format('%.2f %.2f', Time.deltaTime, Time.unscaledDeltaTime)"), "0.05 0.10");

  ASSERT_EQ(Run("go = GameObject.New('l'); go.layer = 10"), "");
  EXPECT_EQ(Eval("go.layer"), "10");
  // 32 is the first number past the range. The refused assignment must leave the layer at 10,
  // which the next line checks.
  EXPECT_NE(RunError("go.layer = 32").find("The layer must be in the range [0...31], not 32"), std::string::npos);
  EXPECT_EQ(Eval("go.layer"), "10");

  // Seeding twice with 7 must repeat the same draw. The check covers repetition and bounds, so it
  // does not depend on a particular value.
  ASSERT_EQ(Run("Random.InitState(7); a = Random.Range(-32, 32); Random.InitState(7); b = Random.Range(-32, 32)"), "");
  EXPECT_EQ(Eval("a == b and a >= -32 and a <= 32"), "true");
}

TEST_F(EngineScriptTest, CamerasAndRenderResources) {
  // The order matters: the points are projected before the target texture is set, so they use the
  // 800 x 600 screen, while pixelWidth is read afterwards and gives the texture's 300. A point
  // straight ahead lands in the centre whatever the field of view, and z is the distance along the
  // view, negative behind the camera.
  ASSERT_EQ(Run(R"(
    go = GameObject.New('main')
    go.tag = 'MainCamera'
    cam = go:AddComponent('Camera')
    cam.fieldOfView = 90
    p = cam:WorldToScreenPoint({ x = 0, y = 0, z = 5 })
    v = cam:WorldToViewportPoint({ x = 0, y = 0, z = -2 })
    rt = RenderTexture.New(300, 200, 24)
    rt.name = 'shot'
    cam.targetTexture = rt
    RenderTexture.active = rt
    cam:Render()
  )"), "");
  const EvalCase cases[] = {
      {"Camera.main == cam", "true"},
      {"string.format('%.1f %.1f %.1f', p.x, p.y, p.z)", "400.0 300.0 5.0"},
      {"v.z", "-2"},
      {"cam.pixelWidth", "300"},
      {"cam.targetTexture == rt", "true"},
      {"RenderTexture.active.name", "shot"},
      {"#cam.layerCullDistances", "32"},
      {"Shader.Find('Unlit') == Shader.Find('Unlit')", "true"},
      {"Shader.PropertyToID('_Color') == Shader.PropertyToID('_Color')", "true"},
  };
  ExpectEvals(cases);
  EXPECT_NE(RunError("RenderTexture.New(0, 200, 24)").find("a render texture needs a positive size, not 0 x 200"),
            std::string::npos);
  // The array holds 32 distances and is replaced as a whole, so a shorter table is refused instead
  // of being filled up.
  EXPECT_NE(RunError("cam.layerCullDistances = { 1, 2 }").find("takes 32 distances"), std::string::npos);

  // Reading r.material has a side effect: it makes a copy for this renderer and puts it in place
  // of the shared one. That is why `own` differs from `mat`, yet r.sharedMaterial is `own`
  // afterwards. Values are set by name and read by id, or the other way round, to show that both
  // keys reach the same property.
  ASSERT_EQ(Run(R"(
    mat = Material.New(Shader.Find('Unlit'))
    mat.name = 'skin'
    mat:SetFloat('_Clip', 0.25)
    mat:SetColor(Shader.PropertyToID('_Color'), { r = 1, g = 0, b = 0, a = 1 })
    r = GameObject.New('r'):AddComponent('MeshRenderer')
    r.sharedMaterial = mat
    own = r.material
    block = MaterialPropertyBlock.New()
    block:SetFloat('_HitRange', 1)
    r:SetPropertyBlock(block)
    back = MaterialPropertyBlock.New()
    r:GetPropertyBlock(back)
  )"), "");
  const EvalCase more[] = {
      {"mat:GetFloat(Shader.PropertyToID('_Clip'))", "0.25"},
      {"mat:GetColor('_Color').r", "1"},
      {"own ~= mat and r.sharedMaterial == own", "true"},
      {"own.name", "skin (Instance)"},
      {"back:GetFloat('_HitRange')", "1"},
      {"r:HasPropertyBlock()", "true"},
      {"r.lightmapIndex", "-1"},
  };
  ExpectEvals(more);
  EXPECT_EQ(RunError("Material.New(nil)"), "Value cannot be null. (Parameter 'shader')");
}

// Values of types scripts never name: a renderer's shadow mode (a hidden enumeration) and a virtual
// camera's lens (a record).
TEST_F(EngineScriptTest, HiddenEnumerationsAndRecordsOnEngineFields) {
  // `mode` is passed on without the script knowing its type. `lens` is read before the new table
  // is assigned and must still show 40 and 10 later, so it is a separate copy and not a view of
  // the camera.
  ASSERT_EQ(Run(R"(
    a = GameObject.New('a'):AddComponent('MeshRenderer')
    b = GameObject.New('b'):AddComponent('SpriteRenderer')
    mode = a.shadowCastingMode
    b.shadowCastingMode = mode
    vcam = GameObject.New('v'):AddComponent('VirtualCamera')
    lens = vcam.Lens
    vcam.Lens = { FieldOfView = 30, OrthographicSize = 4 }
  )"), "");
  const EvalCase cases[] = {
      {"tostring(mode)", "On"},
      {"b.shadowCastingMode == mode", "true"},
      {"ShadowCastingMode", "nil"},  // no table
      {"type(lens)", "table"},
      {"lens.FieldOfView .. ' ' .. lens.OrthographicSize .. ' ' .. lens.FarClipPlane", "40 10 5000"},
      {"vcam.Lens.FieldOfView .. ' ' .. vcam.Lens.OrthographicSize", "30 4"},
      {"vcam.Lens.FarClipPlane", "5000"},  // a field left out keeps its default
  };
  ExpectEvals(cases);
  // A plain number is not converted to the enumeration. For a record the error names the field
  // inside it, not the property being assigned.
  EXPECT_EQ(RunError("a.shadowCastingMode = 1"),
            "bad value for Renderer.shadowCastingMode (ShadowCastingMode expected, got number)");
  EXPECT_EQ(RunError("vcam.Lens = { FieldOfView = 'wide' }"),
            "bad value for LensSettings.FieldOfView (number expected, got string)");
}

}  // namespace
