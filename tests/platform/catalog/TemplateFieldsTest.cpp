// Object templates setting component fields by the one rule (FIELDS.md), the engine asset records that
// name other assets, layers on object nodes, and bundles whose loads complete some frames late.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/catalog/Catalog.h"
#include "platform/engine/Animation.h"
#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/rig/VirtualCamera.h"
#include "platform/skeleton/Skeleton.h"
#include "tests/platform/catalog/CatalogFixture.h"

namespace {

using catalog::Catalog;
using catalog::Handle;
using catalog::Key;
using catalog::OperationStatus;
using nlohmann::json;

enum class Pace { Slow, Fast };

// Either member may be left out of a template record and then keeps its default: the "extra" entry
// in Assets() gives only "at".
struct Step {
  float at = 0;
  engine::Vector3 to;
};

// A component that names other parts of its template and notes what it saw at its creation call.
struct Watcher : engine::ScriptComponent {
  // The three references are written in two ways. A component or transform is given as an object
  // path from the template's root, and an asset such as the material as a catalog address.
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::Material> material;
  // The default is neither 0 nor the 2.5 of the template, so a test can tell a rejected value
  // (still 1) from one that was set or zeroed.
  float speed = 1;
  engine::Color tint;
  Pace pace = Pace::Slow;
  std::vector<int> counts;
  std::vector<Step> steps;
  // It starts with a value so that a null in the template has something to clear; starting empty,
  // the check would pass even if null were ignored.
  std::optional<std::vector<int>> spare = std::vector<int>{9};  // a list the component may lack
  std::optional<std::vector<Step>> extra;

  // The value stays -1 both when Awake has not run and when it ran without a camera.
  float fovAtAwake = -1;
  bool materialAtAwake = false;
  // Awake only takes notes, because checks made after instantiation could not tell fields set
  // before this call from fields set after it.
  void Awake() override {
    fovAtAwake = camera ? camera->fieldOfView() : -1;
    materialAtAwake = static_cast<bool>(material);
  }
};

}  // namespace

namespace engine {
// Both specialisations have to stand in namespace engine and ahead of kWatcherKind, whose field
// table is the first use of Pace and Step as field types.
template <>
struct EnumNames<Pace> {
  // These strings are what a template writes for the field, and they are also listed in the error
  // for an unknown name: "one of Slow, Fast expected".
  static constexpr std::pair<const char*, Pace> values[] = {{"Slow", Pace::Slow}, {"Fast", Pace::Fast}};
};
template <>
struct RecordFields<Step> {
  static const FieldTable& Fields() {
    // The table is built on the first call, so it is ready whenever it is asked for, even while
    // other static objects are still being constructed.
    static const FieldTable t = engine::Fields<Step>().Add<&Step::at>("at").Add<&Step::to>("to").table;
    return t;
  }
};
}  // namespace engine

namespace {

// This is constructed before the tests run, and it ties the "TestWatcher" of the templates to the
// class. A member left out of the chain could not be set from a template: its name would be logged
// as unknown and ignored, as "colour" is below.
const engine::DeclareKind<Watcher> kWatcherKind("TestWatcher", engine::Fields<Watcher>()
                                                                   .Add<&Watcher::camera>("camera")
                                                                   .Add<&Watcher::target>("target")
                                                                   .Add<&Watcher::material>("material")
                                                                   .Add<&Watcher::speed>("speed")
                                                                   .Add<&Watcher::tint>("tint")
                                                                   .Add<&Watcher::pace>("pace")
                                                                   .Add<&Watcher::counts>("counts")
                                                                   .Add<&Watcher::steps>("steps")
                                                                   .Add<&Watcher::spare>("spare")
                                                                   .Add<&Watcher::extra>("extra")
                                                                   .table);

using catalog_test::Bundle;

// A test first serves its asset records as real bundle and catalog files, then loads or
// instantiates them by address, so each record passes through the same reading path as any catalog
// content.
class TemplateFieldsTest : public catalog_test::CatalogFixture {
 protected:
  void SetUp() override {
    CatalogFixture::SetUp();
    std::filesystem::create_directories(dir / "c");
  }

  // The assets are one JSON object that maps each asset's name to its record, and the delay counts
  // frames. With a delay of 0 a load is done within the call that asks for it.
  struct Served {
    std::string bundle;
    json assets;
    int delay = 0;
  };
  // Bundles holding the assets, each at the address of its own name.
  void ServeBundles(const std::vector<Served>& bundles) {
    // One pass fills both catalog lists: a file entry for each bundle and an address entry for
    // each asset in it.
    json list = json::array(), files = json::array();
    for (const Served& b : bundles) {
      const std::string path = (dir / "c" / (b.bundle + ".bundle")).string();
      testing_support::WriteFile(path, Bundle(b.assets, b.delay).dump());
      files.push_back({{"name", b.bundle}, {"internalId", path}});
      // The type is copied from the record, so the catalog and the bundle cannot disagree; every
      // record passed in therefore needs a "type".
      for (auto& [name, rec] : b.assets.items())
        list.push_back({{"address", name}, {"type", rec["type"]}, {"bundle", b.bundle}, {"name", name}});
    }
    json cat = {{"format", "zvcatalog"}, {"version", 1}, {"bundles", files}, {"assets", list}};
    testing_support::WriteFile(dir / "c" / "catalog.json", cat.dump());
    Handle h = Catalog::LoadContentCatalogAsync((dir / "c" / "catalog.json").string());
    ASSERT_EQ(h->Status(), OperationStatus::Succeeded) << h->OperationException();
  }
  void Serve(const json& assets, int delay = 0) { ServeBundles({{"b", assets, delay}}); }

  engine::GameObject* Instantiate(const std::string& address) {
    Handle h = Catalog::InstantiateAsync(Key::Text(address), nullptr, false);
    // These are EXPECT checks because a fatal ASSERT returns without a value and does not compile
    // in a function that returns a pointer. The caller checks for null itself. The bundle holding
    // the template must have no delay, or the handle is not done here.
    EXPECT_TRUE(h->IsDone());
    EXPECT_EQ(h->Status(), OperationStatus::Succeeded) << h->OperationException();
    return dynamic_cast<engine::GameObject*>(h->Result());
  }

  static json Assets() {
    json distances = json::array();
    // Only index 8 is set, the layer that the name "Ground" resolves to, so an entry put in the
    // wrong place shows up.
    for (int i = 0; i < 32; ++i) distances.push_back(i == 8 ? 50 : 0);
    // Object paths count from the root of the template, not from the object that holds the
    // component: the VirtualCamera sits on "Cam" itself and still writes "Cam/Pivot". The root's
    // Watcher names things further down the tree, which makes the order of setting fields and
    // waking objects visible.
    json stage = {
        {"name", "Stage"},
        {"layer", "Ground"},
        {"components",
         {{{"type", "TestWatcher"},
           {"fields",
            {{"camera", "Cam"},
             {"target", "Cam/Pivot"},
             {"material", "mat/box"},
             {"speed", 2.5},
             {"tint", {1, 0.5, 0}},
             {"pace", "Fast"},
             {"counts", {1, 2, 3}},
             {"steps", {{{"at", 0.5}, {"to", {1, 2, 3}}}}},
             {"spare", nullptr},
             {"extra", {{{"at", 2}}}}}}}}},
        {"children",
         {{{"name", "Cam"},
           {"layer", 3},
           {"components",
            {{{"type", "Camera"},
              {"fields", {{"fieldOfView", 35}, {"cullingMask", 1}, {"enabled", false}, {"layerCullDistances", distances}}}},
             {{"type", "VirtualCamera"}, {"fields", {{"Follow", "Cam/Pivot"}, {"Lens", {{"FieldOfView", 30}}}}}},
             {{"type", "FollowOffsetStage"}, {"fields", {{"followOffset", {0, 3, -10}}}}}}},
           {"children", {{{"name", "Pivot"}}}}},
          {{"name", "Box"},
           {"components",
            {{{"type", "MeshFilter"}, {"fields", {{"mesh", "mesh/quad"}}}},
             {{"type", "MeshRenderer"},
              {"fields", {{"sharedMaterial", "mat/box"}, {"shadowCastingMode", "Off"}, {"lightmapScaleOffset", {2, 2, 0.5, 0}}}}}}}}}}};
    // The stage reaches mat/box and mesh/quad through its fields, and mat/box reaches tex/white,
    // so instantiating it loads four assets. Nothing in the stage names the clip or the skeleton;
    // they are there for the record tests. Tests change their own copy of this JSON to make bad
    // records.
    return {{"stage", {{"type", "Prefab"}, {"root", stage}}},
            {"mat/box",
             {{"type", "Material"},
              {"shader", "Custom/Rim"},
              {"mainTexture", "tex/white"},
              {"floats", {{"_RimBias", 3}}},
              {"colors", {{"_RimColor", {1, 0, 0, 1}}}},
              {"keywords", {"_CLIPENABLE_ON"}}}},
            {"tex/white", {{"type", "Texture2D"}, {"width", 1}, {"height", 1}, {"data", "/////w=="}}},
            {"mesh/quad",
             {{"type", "Mesh"},
              {"vertices", {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}}},
              {"colors32", {{255, 255, 255, 255}, {255, 255, 255}, {0, 0, 0, 0}, {1, 2, 3, 4}}},
              {"triangles", {0, 1, 2, 2, 3, 0}}}},
            {"clip/walk", {{"type", "AnimationClip"}, {"length", 1.25}}},
            {"spine/hero", {{"type", "SkeletonDataAsset"}, {"x", -50}, {"y", 0}, {"width", 100}, {"height", 180}}}};
  }
};

TEST_F(TemplateFieldsTest, FieldsAreSetBeforeTheCreationCalls) {
  Serve(Assets());
  // The capture starts after the catalog has loaded, so the checks on it concern the instantiation
  // alone.
  engine::LogCapture log;
  engine::GameObject* stage = Instantiate("stage");
  ASSERT_NE(stage, nullptr);
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
  EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());

  auto* w = stage->GetComponent<Watcher>();
  engine::Transform* cam = stage->transform()->Find("Cam");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->camera, cam->gameObject()->GetComponent<engine::Camera>());
  EXPECT_EQ(w->target, stage->transform()->Find("Cam/Pivot"));
  EXPECT_FLOAT_EQ(w->fovAtAwake, 35);  // the child's camera had its fields when the root woke
  EXPECT_TRUE(w->materialAtAwake);
  EXPECT_FLOAT_EQ(w->speed, 2.5f);
  // The template gives three numbers for the tint, and the alpha is filled in as 1.
  EXPECT_EQ(w->tint, (engine::Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(w->pace, Pace::Fast);
  EXPECT_EQ(w->counts, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(w->steps.size(), 1u);
  EXPECT_EQ(w->steps[0].to, (engine::Vector3{1, 2, 3}));
  // The null in the template removed the list {9} that the member starts with.
  EXPECT_FALSE(w->spare.has_value());
  ASSERT_TRUE(w->extra.has_value());
  EXPECT_EQ(w->extra->at(0).at, 2);
  // A layer can be written as a name or a number: "Ground" gives 8 here, and the camera's 3 is
  // taken as it stands.
  EXPECT_EQ(stage->layer(), 8);
  EXPECT_EQ(cam->gameObject()->layer(), 3);

  auto* camera = cam->gameObject()->GetComponent<engine::Camera>();
  EXPECT_FALSE(camera->enabled());
  EXPECT_EQ(camera->cullingMask(), 1);
  EXPECT_FLOAT_EQ(camera->layerCullDistances()[8], 50);
  auto* vcam = cam->gameObject()->GetComponent<rig::VirtualCamera>();
  EXPECT_EQ(vcam->follow(), stage->transform()->Find("Cam/Pivot"));
  EXPECT_FLOAT_EQ(vcam->lens.FieldOfView, 30);
  EXPECT_FLOAT_EQ(vcam->lens.OrthographicSize, 10);  // a record keeps what it was not given
  // The virtual camera finds its body among the components of its own object; the template never
  // links the two.
  auto* body = dynamic_cast<rig::FollowOffsetStage*>(vcam->body());
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->followOffset, (engine::Vector3{0, 3, -10}));

  engine::GameObject* box = stage->transform()->Find("Box")->gameObject();
  auto* renderer = box->GetComponent<engine::MeshRenderer>();
  engine::Material* mat = renderer->sharedMaterial();
  ASSERT_NE(mat, nullptr);
  EXPECT_EQ(mat, w->material);  // one asset for every field naming it
  EXPECT_EQ(mat->shader(), engine::Shader::Find("Custom/Rim"));
  EXPECT_FLOAT_EQ(mat->GetFloat("_RimBias"), 3);
  EXPECT_EQ(mat->GetColor("_RimColor"), (engine::Color{1, 0, 0, 1}));
  EXPECT_TRUE(mat->IsKeywordEnabled("_CLIPENABLE_ON"));
  ASSERT_NE(mat->mainTexture(), nullptr);
  EXPECT_EQ(mat->mainTexture()->width(), 1);
  EXPECT_EQ(renderer->shadowCastingMode(), engine::ShadowCastingMode::Off);
  EXPECT_EQ(renderer->lightmapScaleOffset(), (engine::Vector4{2, 2, 0.5f, 0}));
  engine::Mesh* mesh = box->GetComponent<engine::MeshFilter>()->mesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->triangles.size(), 6u);
  // The second colour was written with three channels and gets an alpha of 255, while the fourth
  // entry shows that an alpha can also be given.
  EXPECT_EQ(mesh->colors32[1], (engine::Color32{255, 255, 255, 255}));
  EXPECT_EQ(Catalog::AssetType(mesh), "Mesh");

  // The template holds what its fields named: the template, the material, its texture, the mesh.
  EXPECT_EQ(Catalog::LoadedAssetCount(), 4u);
  // A second instance shares the assets already loaded. The count is of distinct assets, not of
  // the instances or fields that use them.
  Instantiate("stage");
  EXPECT_EQ(Catalog::LoadedAssetCount(), 4u);
  Catalog::Reset();
  EXPECT_EQ(Catalog::LoadedAssetCount(), 0u);
  // The instance outlives the reset, and its reference to the unloaded material then reads as null
  // rather than as a stale pointer.
  EXPECT_EQ(renderer->sharedMaterial(), nullptr);
}

// A value that does not fit costs only its own field: the message names the object, component and
// field, and the instance is still created.
TEST_F(TemplateFieldsTest, FieldsThatDoNotFitAreLoggedAndKeepTheirDefault) {
  json assets = Assets();
  json& fields = assets["stage"]["root"]["components"][0]["fields"];
  // This replaces the whole field object, so members not listed here, such as "spare", are not set
  // at all. "target" is the one entry that is meant to fit.
  fields = {{"camera", "Nowhere"},  {"target", "Box"},          {"material", "tex/white"}, {"speed", "fast"},
            {"tint", {1}},          {"pace", "Sideways"},       {"counts", {1.5}},         {"colour", {1, 1, 1}},
            {"steps", {{{"at", 1}, {"too", 2}}}}};
  json& camera = assets["stage"]["root"]["children"][0]["components"][0]["fields"];
  // This is 2^32, a whole number but one too large for 32 bits. Cut down to 32 bits it would
  // become a mask of 0, so it has to be refused, leaving the default of -1.
  camera["cullingMask"] = 4294967296.0;
  // A list that is too short is refused as a whole rather than padded to 32 values.
  camera["layerCullDistances"] = {1, 2};
  assets["stage"]["root"]["children"][1]["components"][1]["fields"]["sharedMaterial"] = "mat/none";
  Serve(assets);
  engine::LogCapture log;
  engine::GameObject* stage = Instantiate("stage");
  ASSERT_NE(stage, nullptr);
  auto* w = stage->GetComponent<Watcher>();
  struct Case {
    const char* fragment;
  };
  // The root appears as object "" because paths are relative to it. The last case shows the
  // asset's own load error being passed on in the field's message.
  const Case cases[] = {
      {"object \"\", component TestWatcher, field \"camera\": no object at path \"Nowhere\""},
      {"field \"material\": the asset at \"tex/white\" is not of the field's type"},
      {"field \"speed\": a number expected, got \"fast\""},
      {"field \"tint\": an array of 3 or 4 numbers expected"},
      {"field \"pace\": one of Slow, Fast expected, got \"Sideways\""},
      {"field \"counts\": a whole number expected, got 1.5"},
      {"field \"steps\": no field \"too\""},
      {"object \"Cam\", component Camera, field \"cullingMask\": a whole number expected"},
      {"field \"layerCullDistances\": an array of 32 values expected"},
      {"object \"Box\", component MeshRenderer, field \"sharedMaterial\": InvalidKeyException"},
  };
  // A count of exactly 1 catches a message that is missing and also one that is logged twice.
  for (const Case& c : cases) EXPECT_EQ(log.Count(c.fragment), 1u) << c.fragment;
  EXPECT_EQ(log.Count("has no field \"colour\"; ignored"), 1u);
  EXPECT_EQ(w->camera, nullptr);
  EXPECT_EQ(w->target, stage->transform()->Find("Box"));  // a transform field takes any object's
  EXPECT_FLOAT_EQ(w->speed, 1);
  EXPECT_EQ(w->pace, Pace::Slow);
  // One unknown name inside a step rejects the whole list, although its "at" was valid.
  EXPECT_TRUE(w->steps.empty());
  EXPECT_EQ(stage->transform()->Find("Cam")->GetComponent<engine::Camera>()->cullingMask(), -1);
}

TEST_F(TemplateFieldsTest, EngineAssetRecords) {
  json assets = Assets();
  // With one vertex, index 0 is the only valid one, so the 1 is the smallest index that must be
  // refused.
  assets["mesh/bad"] = {{"type", "Mesh"}, {"vertices", {{0, 0, 0}}}, {"triangles", {0, 0, 1}}};
  // The material cannot be completed before itself, so the load has to end with an error instead
  // of following the reference round.
  assets["mat/self"] = {{"type", "Material"}, {"mainTexture", "mat/self"}};
  assets["mat/unknown"] = {{"type", "Material"}, {"glow", 1}};
  assets["clip/bad"] = {{"type", "AnimationClip"}, {"length", -1}};
  // An unknown layer on a node fails the load of the whole template, unlike a component field that
  // does not fit, which is only logged.
  assets["node/layer"] = {{"type", "Prefab"}, {"root", {{"layer", "Nowhere"}}}};
  Serve(assets);
  struct Case {
    const char* address;
    const char* error;  // "" when it loads
  };
  const Case cases[] = {
      {"clip/walk", ""},
      {"spine/hero", ""},
      {"mesh/bad", "triangle index 1 is outside the 1 vertices"},
      {"mat/self", "names itself"},
      {"mat/unknown", "no field \"glow\""},
      {"clip/bad", "a length of 0 seconds or more expected"},
      {"node/layer", "\"layer\" must be 0..31 or a layer name"},
  };
  for (const Case& c : cases) {
    Handle h = Catalog::LoadAssetAsync(Key::Text(c.address));
    // Failures too must be complete within the call, as these bundles have no delay.
    ASSERT_TRUE(h->IsDone()) << c.address;
    if (*c.error) {
      EXPECT_EQ(h->Status(), OperationStatus::Failed) << c.address;
      EXPECT_NE(h->OperationException().find(c.error), std::string::npos) << c.address << ": " << h->OperationException();
    } else {
      EXPECT_EQ(h->Status(), OperationStatus::Succeeded) << c.address << ": " << h->OperationException();
    }
  }
  // The clip and the skeleton were already loaded in the loop above, so asking again returns them
  // without raising the count checked at the end.
  auto* clip = dynamic_cast<engine::AnimationClip*>(Catalog::LoadAssetAsync(Key::Text("clip/walk"))->Result());
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->length(), 1.25f);
  auto* spine = dynamic_cast<skeleton::SkeletonDataAsset*>(Catalog::LoadAssetAsync(Key::Text("spine/hero"))->Result());
  ASSERT_NE(spine, nullptr);
  ASSERT_NE(spine->GetSkeletonData(true), nullptr);
  EXPECT_FLOAT_EQ(spine->GetSkeletonData(true)->height, 180);
  // A failed record gives back what it had loaded: only the two loads above hold anything.
  EXPECT_EQ(Catalog::LoadedAssetCount(), 2u);
}

TEST_F(TemplateFieldsTest, DelayedBundlesCompleteFramesLate) {
  // With a delay of 2 the load is still pending after the first RunFrame and done after the
  // second.
  Serve({{"note", {{"type", "TextAsset"}, {"text", "late"}}}}, 2);
  Handle first = Catalog::LoadAssetAsync(Key::Text("note"));
  EXPECT_FALSE(first->IsDone());
  engine_->RunFrame(0.02);
  Handle second = Catalog::LoadAssetAsync(Key::Text("note"));  // joins the pending read
  EXPECT_FALSE(first->IsDone());
  EXPECT_FALSE(second->IsDone());
  // The second handle was asked for a frame later but completes in this same frame: joining a
  // pending read does not start its delay again.
  engine_->RunFrame(0.02);
  ASSERT_TRUE(first->IsDone());
  ASSERT_TRUE(second->IsDone());
  EXPECT_EQ(first->Status(), OperationStatus::Succeeded) << first->OperationException();
  EXPECT_EQ(first->Result(), second->Result());
  // Once read, it is loaded: later loads are done within the call.
  EXPECT_TRUE(Catalog::LoadAssetAsync(Key::Text("note"))->IsDone());

  // A template naming an asset that is still on its way leaves those fields at their default; once it
  // is there, the next instance gets it.
  Catalog::Reset();
  json assets = Assets();
  // The two records are copied out before they are erased from the main set, so each address is
  // served by exactly one bundle.
  json late = {{"mat/box", assets["mat/box"]}, {"tex/white", assets["tex/white"]}};
  assets.erase("mat/box");
  assets.erase("tex/white");
  // The stage's own bundle has no delay, so it can be instantiated at once while its material and
  // texture are three frames away.
  ServeBundles({{"b", assets, 0}, {"late", late, 3}});
  // The texture shares the late bundle with mat/box, so this handle shows when both have arrived.
  Handle pending = Catalog::LoadAssetAsync(Key::Text("tex/white"));
  engine::LogCapture log;
  engine::GameObject* stage = Instantiate("stage");
  ASSERT_NE(stage, nullptr);
  // The two messages come from the two fields that name the material: the Watcher's "material" and
  // the MeshRenderer's "sharedMaterial".
  EXPECT_EQ(log.Count("the asset at \"mat/box\" is not on the device yet"), 2u);
  EXPECT_EQ(stage->GetComponent<Watcher>()->material, nullptr);
  for (int i = 0; i < 3; ++i) engine_->RunFrame(0.02);
  ASSERT_TRUE(pending->IsDone());
  // This checks a new instance; the first was made while the material was still on its way.
  EXPECT_NE(Instantiate("stage")->GetComponent<Watcher>()->material, nullptr);
}

TEST_F(TemplateFieldsTest, BadDelayFailsTheLoad) {
  json b = Bundle({{"note", {{"type", "TextAsset"}, {"text", "x"}}}});
  b["delayFrames"] = -1;
  Serve({{"note", {{"type", "TextAsset"}, {"text", "x"}}}});
  // The bad bundle must be written after Serve, which would otherwise overwrite it with a valid
  // one. The catalog still loads, because the bundle file is not read until one of its assets is
  // asked for.
  testing_support::WriteFile(dir / "c" / "b.bundle", b.dump());
  Handle h = Catalog::LoadAssetAsync(Key::Text("note"));
  // A negative delay is refused when the bundle is read, so the handle is done without any frame
  // being run.
  ASSERT_TRUE(h->IsDone());
  EXPECT_NE(h->OperationException().find("\"delayFrames\" out of range"), std::string::npos) << h->OperationException();
}

}  // namespace
