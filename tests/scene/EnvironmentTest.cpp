// Scene environment, lightmaps and quality: what SceneEnvir saves and restores, LightMapInfo's renderer
// and probe data, the quality tiers, the sky's turn, the stage curves and the template's kind, in C++ and
// as scripts see them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/render/Lighting.h"
#include "platform/render/Renderer.h"
#include "platform/rig/VirtualCamera.h"
#include "platform/tween/Tween.h"
#include "scene/GateScene.h"
#include "scene/LightMapInfo.h"
#include "scene/QualityCtrl.h"
#include "scene/SceneConf.h"
#include "scene/SceneEnvir.h"
#include "scene/SkyMove.h"
#include "tests/support/ComponentFixture.h"

namespace {

using engine::AmbientMode;
using engine::Color;
using engine::FogMode;
using engine::GameObject;
using engine::LightmapSettings;
using engine::LightmapsMode;
using engine::RenderSettings;
using engine::Resources;
using engine::Texture2D;
using engine::Vector4;
using Q = QualityCtrl::QualityType;

// Render and lightmap settings are shared by the whole program, so they are reset both before and
// after each test. A test can then rely on defaults and leaves nothing behind for the next one.
class EnvironmentTest : public testing_support::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    RenderSettings::Current() = {};
    LightmapSettings::Current() = {};
  }
  void TearDown() override {
    RenderSettings::Current() = {};
    LightmapSettings::Current() = {};
    QualityCtrl::SetGlobalQuality(Q::HIGHT);  // the tier belongs to the program: leave it as it started
    ComponentTest::TearDown();
  }
  // Gives a small texture with a name. Most tests compare the pointers; the script test reads the
  // name to tell which texture arrived.
  Texture2D* Tex(const char* name) {
    auto* t = Resources::Create<Texture2D>(2, 2);
    t->SetName(name);
    return t;
  }
};

// Engine settings unlike a fresh component's in every value.
void OddSettings(engine::Material* sky, Texture2D* a, Texture2D* b) {
  RenderSettings& rs = RenderSettings::Current();
  rs.skybox = sky;
  rs.ambientMode = AmbientMode::Trilight;
  rs.ambientLight = {0.1f, 0.2f, 0.3f, 1};
  rs.ambientEquatorColor = {0.4f, 0, 0, 1};
  rs.ambientGroundColor = {0, 0.5f, 0, 1};
  rs.ambientSkyColor = {0, 0, 0.6f, 1};
  rs.ambientIntensity = 1.5f;
  rs.fog = false;
  rs.fogColor = {1, 1, 1, 1};
  rs.fogDensity = 0.2f;
  rs.fogMode = FogMode::Linear;
  rs.fogStartDistance = 5;
  rs.fogEndDistance = 50;
  LightmapSettings& ls = LightmapSettings::Current();
  // The two textures swap roles between the entries, so mixing up colour and direction would show.
  // The second entry has no direction map, which checks that a null survives saving and loading.
  ls.lightmaps = {{.lightmapColor = a, .lightmapDir = b}, {.lightmapColor = b, .lightmapDir = nullptr}};
  ls.lightmapsMode = LightmapsMode::CombinedDirectional;
}

TEST_F(EnvironmentTest, AFreshEnvironmentLoadsItsDefaults) {
  auto* sky = Resources::Create<engine::Material>(engine::Shader::Find("Skybox/Procedural"));
  // Everything starts away from its default, so each expectation below shows that LoadEnvir wrote
  // the value. Loading replaces the settings as a whole, with no field left over from the previous
  // scene.
  OddSettings(sky, Tex("a"), Tex("b"));
  auto* envir = GameObject::Create("envir")->AddComponent<SceneEnvir>();
  envir->LoadEnvir();

  const RenderSettings& rs = RenderSettings::Current();
  EXPECT_EQ(rs.skybox.Get(), nullptr);
  EXPECT_EQ(rs.ambientMode, AmbientMode::Skybox);
  for (const Color& c : {rs.ambientLight, rs.ambientEquatorColor, rs.ambientGroundColor, rs.ambientSkyColor})
    EXPECT_EQ(c, Color::clear());
  EXPECT_EQ(rs.ambientIntensity, 1);
  EXPECT_TRUE(rs.fog);
  EXPECT_EQ(rs.fogColor, Color::clear());
  EXPECT_FLOAT_EQ(rs.fogDensity, 0.01f);
  EXPECT_EQ(rs.fogMode, FogMode::Exponential);
  EXPECT_EQ(rs.fogStartDistance, 0);
  EXPECT_EQ(rs.fogEndDistance, 300);
  EXPECT_TRUE(LightmapSettings::Current().lightmaps.empty());
  EXPECT_EQ(LightmapSettings::Current().lightmapsMode, LightmapsMode::NonDirectional);
}

TEST_F(EnvironmentTest, SaveThenLoadRestoresTheEnvironmentAndTheLightmapSet) {
  auto* sky = Resources::Create<engine::Material>(engine::Shader::Find("Skybox/Procedural"));
  Texture2D* a = Tex("a");
  Texture2D* b = Tex("b");
  OddSettings(sky, a, b);
  auto* envir = GameObject::Create("envir")->AddComponent<SceneEnvir>();
  // The two saves cover different parts: SaveFromScene takes the render settings and SaveLightMap
  // the lightmap list with its mode. The single LoadEnvir further down puts both back.
  envir->SaveFromScene();
  envir->SaveLightMap();
  ASSERT_TRUE(envir->textureData.has_value());
  ASSERT_EQ(envir->textureData->size(), 2u);
  EXPECT_EQ((*envir->textureData)[0].lightmapColor, a);
  EXPECT_EQ((*envir->textureData)[0].lightmapDir, b);

  // The engine settings are wiped between saving and loading, so what is found afterwards must
  // have come from the component.
  RenderSettings::Current() = {};
  LightmapSettings::Current() = {};
  envir->LoadEnvir();

  const RenderSettings& rs = RenderSettings::Current();
  EXPECT_EQ(rs.skybox, sky);
  EXPECT_EQ(rs.ambientMode, AmbientMode::Trilight);
  EXPECT_EQ(rs.ambientLight, (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(rs.ambientEquatorColor, (Color{0.4f, 0, 0, 1}));
  EXPECT_EQ(rs.ambientGroundColor, (Color{0, 0.5f, 0, 1}));
  EXPECT_EQ(rs.ambientSkyColor, (Color{0, 0, 0.6f, 1}));
  EXPECT_EQ(rs.ambientIntensity, 1.5f);
  EXPECT_FALSE(rs.fog);
  EXPECT_EQ(rs.fogColor, Color::white());
  EXPECT_EQ(rs.fogDensity, 0.2f);
  EXPECT_EQ(rs.fogMode, FogMode::Linear);
  EXPECT_EQ(rs.fogStartDistance, 5);
  EXPECT_EQ(rs.fogEndDistance, 50);
  // This is a reference to the live settings and not a copy, which is why the checks after
  // ClearLightMap can use it, and rs too, without fetching them again.
  const LightmapSettings& ls = LightmapSettings::Current();
  ASSERT_EQ(ls.lightmaps.size(), 2u);
  EXPECT_EQ(ls.lightmaps[0].lightmapColor, a);
  EXPECT_EQ(ls.lightmaps[0].lightmapDir, b);
  EXPECT_EQ(ls.lightmaps[1].lightmapColor, b);
  EXPECT_EQ(ls.lightmaps[1].lightmapDir.Get(), nullptr);
  EXPECT_EQ(ls.lightmapsMode, LightmapsMode::CombinedDirectional);

  // ClearLightMap empties the set and nothing else.
  envir->ClearLightMap();
  EXPECT_TRUE(ls.lightmaps.empty());
  EXPECT_EQ(ls.lightmapsMode, LightmapsMode::CombinedDirectional);
  EXPECT_EQ(rs.fogEndDistance, 50);
}

TEST_F(EnvironmentTest, ASceneWithoutLightmapsSavesNoList) {
  auto* envir = GameObject::Create("envir")->AddComponent<SceneEnvir>();
  // A one-entry list is planted first. Saving a scene without lightmaps must remove the list
  // altogether, not leave the old one or store an empty one, while the mode is still saved.
  envir->textureData.emplace(1);
  LightmapSettings::Current().lightmapsMode = LightmapsMode::CombinedDirectional;
  envir->SaveLightMap();
  EXPECT_FALSE(envir->textureData.has_value());
  EXPECT_EQ(envir->lightMapsMode, LightmapsMode::CombinedDirectional);

  // A leftover lightmap and a different mode stand in for the previous scene. Loading without a
  // saved list must still empty the set and apply the saved mode.
  LightmapSettings::Current() = {{{.lightmapColor = Tex("stale"), .lightmapDir = nullptr}}, LightmapsMode::NonDirectional};
  envir->LoadLightMap();
  EXPECT_TRUE(LightmapSettings::Current().lightmaps.empty());
  EXPECT_EQ(LightmapSettings::Current().lightmapsMode, LightmapsMode::CombinedDirectional);
}

TEST_F(EnvironmentTest, ScriptsSeeTheEnvironmentAsFieldsAndRecords) {
  SetGlobalObject("dirTex", Tex("dir"));
  SetGlobalObject("colorTex", Tex("color"));
  // LoadEnvir writes the fields to the engine and SaveLightMap then reads the lightmaps back. The
  // textureData checked below has therefore made the whole trip from script record to engine and
  // back.
  ASSERT_EQ(Run(R"(
    envir = GameObject.New('envir'):AddComponent('SceneEnvir')
    before = envir.textureData
    envir.fogEnd = 120
    envir.fogMode = FogMode.Linear
    envir.source = AmbientMode.Flat
    envir.ambientLight = { r = 0.5, g = 0.25, b = 0, a = 1 }
    envir.textureData = { { lightmapDir = dirTex, lightmapColor = colorTex } }
    envir:LoadEnvir()
    envir:SaveLightMap()
  )"), "");
  const EvalCase cases[] = {
      {"before", "nil"},
      {"envir.fogEnd", "120"},
      {"envir.fogDensity == 0.01 or math.abs(envir.fogDensity - 0.01) < 1e-6", "true"},
      {"envir.usefog", "true"},
      {"envir.fogMode == FogMode.Linear", "true"},
      {"envir.lightMapsMode == LightmapsMode.NonDirectional", "true"},
      {"envir.ambientLight.g", "0.25"},
      {"#envir.textureData", "1"},
      {"envir.textureData[1].lightmapDir == dirTex", "true"},
      {"envir.textureData[1].lightmapColor.name", "color"},
      {"envir.skybox", "nil"},
  };
  ExpectEvals(cases);
  EXPECT_EQ(RenderSettings::Current().fogEndDistance, 120);
  EXPECT_EQ(RenderSettings::Current().ambientMode, AmbientMode::Flat);
  ASSERT_EQ(LightmapSettings::Current().lightmaps.size(), 1u);
  EXPECT_EQ(LightmapSettings::Current().lightmaps[0].lightmapColor->GetName(), "color");
  // Enum fields take only values of their own enum type. A plain number is refused with an error
  // that names the field, even though the enum has numbers underneath.
  EXPECT_EQ(RunError("envir.fogMode = 2"), "bad value for SceneEnvir.fogMode (FogMode expected, got number)");
}

TEST_F(EnvironmentTest, LightMapInfoRestoresRenderersAndProbesWhenEnabled) {
  GameObject* root = GameObject::Create("template");
  auto* lit = GameObject::Create("lit", root->transform())->AddComponent<engine::MeshRenderer>();
  // A lightmap index is what makes a renderer count as lit. The unlit one below keeps its default
  // index and so gets no saved entry.
  lit->SetLightmapIndex(2);
  lit->SetLightmapScaleOffset({0.5f, 0.5f, 0.25f, 0});
  auto* unlit = GameObject::Create("unlit", root->transform())->AddComponent<engine::MeshRenderer>();
  GameObject* hidden = GameObject::Create("hidden", root->transform());
  hidden->AddComponent<engine::MeshRenderer>()->SetLightmapIndex(1);
  // Switched off before the save, so its renderer is left out although it has a lightmap index.
  hidden->SetActive(false);
  Texture2D* cube = Tex("cube");
  auto* baked = GameObject::Create("probe", root->transform())->AddComponent<engine::ReflectionProbe>();
  baked->bakedTexture = cube;
  auto* realtime = GameObject::Create("live probe", root->transform())->AddComponent<engine::ReflectionProbe>();
  // A realtime probe has no baked texture to keep, so the save passes over it and only the other
  // probe gets an entry.
  realtime->mode = engine::ReflectionProbeMode::Realtime;

  auto* info = root->AddComponent<LightMapInfo>();
  info->SaveLightMap();
  ASSERT_TRUE(info->rendererData.has_value());
  ASSERT_EQ(info->rendererData->size(), 1u);  // not the unlit one, not the inactive one
  EXPECT_EQ((*info->rendererData)[0].renderer, lit);
  ASSERT_EQ(info->probeData->size(), 1u);
  EXPECT_EQ((*info->probeData)[0].profe, baked);

  // Another object changed them; enabling puts them back.
  lit->SetLightmapIndex(0);
  lit->SetLightmapScaleOffset({1, 1, 0, 0});
  // This renderer has no saved entry, so the restore must leave the 5 in place and not reset it.
  unlit->SetLightmapIndex(5);
  // Switching the object off and on enables the component again, and that is what runs the
  // restore; no load method is called here.
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_EQ(lit->lightmapIndex(), 2);
  EXPECT_EQ(lit->lightmapScaleOffset(), (Vector4{0.5f, 0.5f, 0.25f, 0}));
  EXPECT_EQ(unlit->lightmapIndex(), 5);
  // The saved probe does not return to its earlier mode: it becomes Custom, with the saved cube as
  // its custom texture. The realtime probe was not saved and keeps its mode.
  EXPECT_EQ(baked->mode, engine::ReflectionProbeMode::Custom);
  EXPECT_EQ(baked->customBakedTexture, cube);
  EXPECT_EQ(realtime->mode, engine::ReflectionProbeMode::Realtime);

  // Renderers and probes destroyed since are skipped.
  engine::Object::DestroyImmediate(lit->gameObject());
  engine::Object::DestroyImmediate(baked->gameObject());
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_TRUE(log.Texts(engine::LogLevel::Exception).empty());

  // Clear keeps the probe data; without renderer data nothing is loaded, probes included.
  info->Clear();
  EXPECT_FALSE(info->rendererData.has_value());
  EXPECT_TRUE(info->probeData.has_value());
  realtime->mode = engine::ReflectionProbeMode::Baked;
  // This entry would turn the probe to Custom if it were loaded. The mode staying Baked shows that
  // loading stops when there is no renderer data.
  info->probeData = std::vector<ReflectionProbeData>{{realtime, cube}};
  info->LoadLightMap();
  EXPECT_EQ(realtime->mode, engine::ReflectionProbeMode::Baked);
}

// ---- quality

TEST_F(EnvironmentTest, TheQualityTable) {
  // The tier outlives a test, so this holds only because TearDown puts HIGHT back after each test
  // that changed it.
  EXPECT_EQ(QualityCtrl::GlobalQuality(), Q::HIGHT);  // at the start of the program
  const Q tiers[] = {Q::LOW, Q::MIDDLE, Q::HIGHT, Q::VERYHIGH};
  // LOW is missing from the needs because SetNeedQuality refuses it. An object shows when the
  // global tier is at least its need: with need HIGHT it is hidden at LOW and MIDDLE and shown at
  // HIGHT and VERYHIGH.
  for (Q need : {Q::MIDDLE, Q::HIGHT, Q::VERYHIGH}) {
    GameObject* go = GameObject::Create("model");
    auto* ctrl = go->AddComponent<QualityCtrl>([need](QualityCtrl& c) { c.SetNeedQuality(need); });
    for (Q global : tiers) {
      QualityCtrl::SetGlobalQuality(global);
      EXPECT_EQ(go->activeSelf(), static_cast<int>(global) >= static_cast<int>(need))
          << "need " << static_cast<int>(need) << ", global " << static_cast<int>(global);
    }
    // Each control is destroyed before the next is made, so the list must be empty after the loop.
    engine::Object::DestroyImmediate(ctrl->gameObject());
  }
  EXPECT_TRUE(QualityCtrl::qaCtrls().empty());  // destroyed controls leave the list
}

TEST_F(EnvironmentTest, HiddenControlsStayRegisteredAndFollowTheTier) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  auto* ca = a->AddComponent<QualityCtrl>();
  auto* cb = b->AddComponent<QualityCtrl>();
  // Controls join the list in the order they are created, and hiding their objects must not take
  // them out. Otherwise a higher tier could never show them again.
  ASSERT_EQ(QualityCtrl::qaCtrls().size(), 2u);
  EXPECT_EQ(QualityCtrl::qaCtrls()[0], ca);
  EXPECT_EQ(QualityCtrl::qaCtrls()[1], cb);

  QualityCtrl::SetGlobalQuality(Q::MIDDLE);  // default need HIGHT: both hidden
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(QualityCtrl::qaCtrls().size(), 2u);

  // LOW is refused; MIDDLE is stored but shows nothing until the next global write.
  cb->SetNeedQuality(Q::LOW);
  EXPECT_TRUE(log.Contains("low quality not need to set!"));
  EXPECT_EQ(cb->NeedQuality(), Q::HIGHT);
  cb->SetNeedQuality(Q::MIDDLE);
  EXPECT_EQ(cb->NeedQuality(), Q::MIDDLE);
  EXPECT_FALSE(b->activeSelf());
  // The global tier is already MIDDLE, and writing the same value must still go through all
  // controls. A setter that returned early on an equal value would leave b hidden. a still needs
  // HIGHT and stays off.
  QualityCtrl::SetGlobalQuality(Q::MIDDLE);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_FALSE(a->activeSelf());

  QualityCtrl::SetGlobalQuality(Q::VERYHIGH);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());

  // A control made while the tier is low hides its object at once.
  QualityCtrl::SetGlobalQuality(Q::LOW);
  GameObject* c = GameObject::Create("c");
  c->AddComponent<QualityCtrl>();
  EXPECT_FALSE(c->activeSelf());
  // The count includes all three controls, although the objects of every one of them are hidden at
  // LOW.
  EXPECT_EQ(QualityCtrl::qaCtrls().size(), 3u);
}

TEST_F(EnvironmentTest, QualityAsScriptsSeeIt) {
  ASSERT_EQ(Run(R"(
    ctrl = GameObject.New('model'):AddComponent('QualityCtrl')
    QualityCtrl.GlobalQuality = QualityCtrl.QualityType.MIDDLE
  )"), "");
  // The new control has the default need HIGHT, so the MIDDLE tier set by the script hides its
  // object. IntToEnum takes 7, which is none of the four tiers, and hands the number back
  // unchanged.
  const EvalCase cases[] = {
      {"QualityCtrl.GlobalQuality == QualityCtrl.QualityType.MIDDLE", "true"},
      {"ctrl.NeedQuality == QualityCtrl.QualityType.HIGHT", "true"},
      {"ctrl.gameObject.activeSelf", "false"},
      {"tostring(QualityCtrl.QualityType.VERYHIGH)", "VERYHIGH"},
      {"QualityCtrl.QualityType.IntToEnum(7):ToInt()", "7"},
  };
  ExpectEvals(cases);
  EXPECT_EQ(Run("ctrl.NeedQuality = QualityCtrl.QualityType.LOW"), "");
  EXPECT_TRUE(log.Contains("low quality not need to set!"));
  EXPECT_EQ(Eval("ctrl.NeedQuality == QualityCtrl.QualityType.HIGHT"), "true");
  EXPECT_EQ(Run("QualityCtrl.GlobalQuality = QualityCtrl.QualityType.VERYHIGH"), "");
  EXPECT_EQ(Eval("ctrl.gameObject.activeSelf"), "true");
  // As with other enums, a bare number is refused; scripts have to pass a QualityType value.
  EXPECT_NE(RunError("QualityCtrl.GlobalQuality = 2"), "");
}

TEST_F(EnvironmentTest, QualityLightFollowsTheTierWhenCreated) {
  const struct {
    Q tier;
    bool noLightInLow;
    bool active;
    engine::LightType type;
  } cases[] = {
      {Q::LOW, false, true, engine::LightType::Directional},
      {Q::LOW, true, false, engine::LightType::Spot},  // hidden; the light keeps its type
      {Q::MIDDLE, true, true, engine::LightType::Point},
      {Q::VERYHIGH, false, true, engine::LightType::Point},
  };
  // The tier is set before the lamp is made, since QualityLight reads it at creation. LOW gives a
  // Directional light and the higher tiers tested a Point light. noLightInLow matters only at LOW,
  // so MIDDLE with the flag set still shows the lamp.
  for (auto& c : cases) {
    QualityCtrl::SetGlobalQuality(c.tier);
    GameObject* go = GameObject::Create("lamp");
    // The light starts as Spot, a type that no tier assigns, so an untouched light can be told
    // from a changed one. It is added first because QualityLight looks for it when created.
    auto* light = go->AddComponent<engine::Light>([](engine::Light& l) { l.type = engine::LightType::Spot; });
    go->AddComponent<QualityLight>([&](QualityLight& q) { q.noLightInLow = c.noLightInLow; });
    EXPECT_EQ(go->activeSelf(), c.active) << static_cast<int>(c.tier) << c.noLightInLow;
    EXPECT_EQ(light->type, c.type) << static_cast<int>(c.tier) << c.noLightInLow;
  }
  // Only when created: a later change of the tier leaves the light alone.
  QualityCtrl::SetGlobalQuality(Q::LOW);
  GameObject* go = GameObject::Create("lamp");
  auto* light = go->AddComponent<engine::Light>();
  go->AddComponent<QualityLight>();
  QualityCtrl::SetGlobalQuality(Q::VERYHIGH);
  EXPECT_EQ(light->type, engine::LightType::Directional);

  // Without a light on the object there is nothing to adjust, and the component says so in the
  // log.
  GameObject::Create("no light")->AddComponent<QualityLight>();
  EXPECT_TRUE(log.Contains("needs a light"));
}

// ---- sky, stage curves, template kind

TEST_F(EnvironmentTest, SkyMoveTurnsTheSkyAndWithoutOneDoesNothing) {
  auto* sky = Resources::Create<engine::Material>(engine::Shader::Find("Skybox/Cubemap"));
  sky->SetFloat("_Rotation", 10);
  RenderSettings::Current().skybox = sky;
  auto* move = GameObject::Create("sky")->AddComponent<SkyMove>([](SkyMove& m) { m.speed = 2; });
  for (int i = 0; i < 5; ++i) Frame(0.5);
  EXPECT_FLOAT_EQ(sky->GetFloat("_Rotation"), 15);  // 10 + 2 a second over 2.5 s (its first frame starts it)
  // Despite its name, startRot is the running angle: it ends at the same 15 as the material, not
  // at the 10 it began from.
  EXPECT_FLOAT_EQ(move->startRot, 15);

  RenderSettings::Current().skybox = nullptr;
  auto* bare = GameObject::Create("no sky")->AddComponent<SkyMove>();
  // The first SkyMove is still alive and also runs these frames without a sky, so the check for
  // exceptions covers losing the skybox as well as never having one.
  for (int i = 0; i < 3; ++i) Frame(0.5);
  EXPECT_EQ(bare->startRot, 0);
  EXPECT_TRUE(log.Texts(engine::LogLevel::Exception).empty());
}

TEST_F(EnvironmentTest, CurveNames) {
  const struct {
    float updown, leftright;
    const char* name;
  } cases[] = {
      {0, 2.5f, "leftright2.5"}, {0, 0, ""}, {1.5f, 2, "updawon1.5"}, {0.1f, 0, "updawon0.1"}, {0, -3, "leftright-3"},
  };
  // A non-zero updown decides the name even when leftright is set too: 1.5 and 2 give
  // "updawon1.5". The sign is kept, as in "leftright-3", and whole numbers carry no decimals. The
  // spelling "updawon" is part of the name and must stay.
  for (auto& c : cases) {
    CurveConf conf;
    conf.updown = c.updown;
    conf.leftright = c.leftright;
    EXPECT_EQ(conf.name(), c.name) << c.updown << " " << c.leftright;
  }
}

TEST_F(EnvironmentTest, StopCurveKillsOnlyItsOwnTweensWithoutCompletingThem) {
  // The list gets its three entries before the component starts, so the StartCurve of the first
  // frame already counts them.
  auto* gate = GameObject::Create("gate")->AddComponent<GateScene>([](GateScene& g) { g.curveList.resize(3); });
  auto* other = GameObject::Create("other")->AddComponent<GateScene>();
  Frame();
  EXPECT_EQ(gate->confcount, 3);  // StartCurve ran at start

  float mine = 0, theirs = 0;
  int completed = 0;
  auto t1 = tween::Tweens::To(0, 10, 1.0, [&](float v) { mine = v; });
  // The target ties a tween to its owner, and StopCurve uses it to choose what to kill. The second
  // tween differs only in target and has to survive.
  t1->SetTarget(gate).SetEase(tween::Ease::Linear).OnComplete([&] { ++completed; });
  auto t2 = tween::Tweens::To(0, 10, 1.0, [&](float v) { theirs = v; });
  t2->SetTarget(other).SetEase(tween::Ease::Linear);
  Frame(0.25);
  Frame(0.25);
  // Both tweens run from 0 to 10 in one second, so after two frames of 0.25 each stands at 5. The
  // third frame moves only the surviving one, to 7.5.
  gate->StopCurve();
  Frame(0.25);
  EXPECT_FALSE(t1->IsActive());
  EXPECT_FLOAT_EQ(mine, 5);  // where it was, not the end
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(t2->IsActive());
  EXPECT_FLOAT_EQ(theirs, 7.5f);

  // ForceNoCurve sets the curve count back to zero and, like StopCurve, leaves tweens of other
  // targets running.
  gate->ForceNoCurve();
  EXPECT_EQ(gate->confcount, 0);
  EXPECT_TRUE(t2->IsActive());
}

TEST_F(EnvironmentTest, StageCurvesAndTemplateKindAsScriptsSeeThem) {
  auto* cam = GameObject::Create("main cam")->AddComponent<rig::VirtualCamera>();
  SetGlobalObject("cam", cam);
  // The second record gives only updown. Fields that a script leaves out keep their defaults, so
  // leftright stays out of the name and it becomes "updawon1".
  ASSERT_EQ(Run(R"(
    gate = GameObject.New('gate'):AddComponent('GateScene')
    gate.curveList = { { updown = 0, leftright = 2.5, fadetime = 1 }, { updown = 1 } }
    gate:StartCurve()
    conf = GameObject.New('conf'):AddComponent('SceneConf')
    conf.mainCamera = cam
  )"), "");
  GameObject* confObject = GameObject::Find("conf");
  ASSERT_NE(confObject, nullptr);
  // The type is set from C++ because scripts have no SceneType table to take a value from. They
  // can still read it and, further down, copy it to another component.
  confObject->GetComponent<SceneConf>()->type = SceneConf::SceneType::GATE;
  const EvalCase cases[] = {
      {"#gate.curveList", "2"},
      {"gate.curveList[1].name", "leftright2.5"},
      {"gate.curveList[2].name", "updawon1"},
      {"gate.curveList[1].fadetime", "1"},
      {"gate.StepLength", "100"},
      {"gate.noSmooth", "false"},
      {"gate.runnode", "nil"},
      {"gate.confcount", "nil"},  // not for scripts
      {"tostring(conf.type)", "GATE"},
      {"conf.mainCamera == cam", "true"},
      {"conf.center", "nil"},
      {"SceneConf.SceneType", "nil"},  // no table: the values only cross
  };
  ExpectEvals(cases);
  // Records are checked field by field, and the error names the record type and the field rather
  // than curveList.
  EXPECT_EQ(RunError("gate.curveList = { { updown = 'high' } }"),
            "bad value for CurveConf.updown (number expected, got string)");
  ASSERT_EQ(Run("other = GameObject.New('other'):AddComponent('SceneConf'); other.type = conf.type"), "");
  EXPECT_EQ(Eval("tostring(other.type)"), "GATE");
}

}  // namespace
