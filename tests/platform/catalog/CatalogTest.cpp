// The asset catalog over files the tests write: loading each asset kind, reference counts, templates,
// malformed files, package entries, remote bundles that arrive on a later frame, and initialisation.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/catalog/Catalog.h"
#include "platform/catalog/Format.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Transform.h"
#include "platform/render/Texture.h"
#include "tests/platform/catalog/CatalogFixture.h"
#include "tests/support/HttpFaultServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipFixture.h"

namespace {

namespace fs = std::filesystem;
using catalog::Catalog;
using catalog::Handle;
using catalog::Key;
using catalog::OperationStatus;
using nlohmann::json;
using testing_support::WriteFile;

// A component the templates can name. Its Awake notes whether the object already had children,
// which is how a test sees the order in which a template is built.
struct Spinner : engine::ScriptComponent {
  double speed = 0;
  std::string label;
  bool awokeWithChildren = false;
  void Awake() override { awokeWithChildren = transform()->childCount() > 0; }
};

using catalog_test::Bundle;

// Each test starts with two bundle files on disk and a catalog that exists only as JSON in memory.
// LoadCatalog writes and loads that JSON, so a test can change it first, and a test that brings
// its own catalog files need not load it at all.
class CatalogTest : public catalog_test::CatalogFixture {
 protected:
  // The base goes first because it resets the catalog and starts the engine; the registration and
  // the files below build on that.
  void SetUp() override {
    CatalogFixture::SetUp();
    Catalog::RegisterComponentType("Spinner", [](engine::GameObject& go, const json& f) {
      // json::value falls back to its default only on an object and throws on other kinds, so `f`
      // has to be an object even for the Label and Hidden nodes, whose Spinner has no "fields".
      // Those get speed 0 and an empty label.
      go.AddComponent<Spinner>([&](Spinner& s) {
        s.speed = f.value("speed", 0.0);
        s.label = f.value("label", std::string());
      });
    });
    fs::create_directories(dir / "c");
    // The icon needs 2 x 1 pixels of 4 bytes, 8 bytes in all. The address "fx/material" leads to a
    // record of type Curve, which the loading test expects back as a plain catalog::Asset.
    WriteBundle("ui.bundle",
                Bundle({{"readme", {{"type", "TextAsset"}, {"text", "hello\nworld"}}},
                        {"raw", {{"type", "TextAsset"}, {"base64", "AAEC/w=="}}},
                        {"icon", {{"type", "Texture2D"}, {"width", 2}, {"height", 1}, {"data", "AQIDBAUGBwg="}}},
                        {"panel", {{"type", "Prefab"}, {"root", PanelNode()}}},
                        {"material", {{"type", "Curve"}, {"shape", "ease"}}}}));
    // 4000 samples at 8000 per second give the 0.5 s length that the loading test expects.
    WriteBundle("shared.bundle",
                Bundle({{"click", {{"type", "AudioClip"}, {"frequency", 8000}, {"channels", 1}, {"samples", 4000}}}}));
    // The tests count on these relations: ui.bundle depends on shared.bundle, so one ui asset
    // keeps two bundles loaded; "ui" labels the readme and the icon, "docs" the readme and the
    // click; and "ui/gone" names a record that its bundle does not hold, which lets the catalog
    // load but not the asset.
    catalogJson = {
        {"format", "zvcatalog"},
        {"version", 1},
        {"locatorId", "main"},
        {"bundles",
         {{{"name", "ui.bundle"}, {"internalId", Path("ui.bundle")}, {"dependencies", {"shared.bundle"}}},
          {{"name", "shared.bundle"}, {"internalId", Path("shared.bundle")}}}},
        {"assets",
         {{{"address", "ui/readme"},
           {"type", "TextAsset"},
           {"bundle", "ui.bundle"},
           {"name", "readme"},
           {"labels", {"ui", "docs"}}},
          {{"address", "ui/raw"}, {"type", "TextAsset"}, {"bundle", "ui.bundle"}, {"name", "raw"}},
          {{"address", "ui/icon"},
           {"type", "Texture2D"},
           {"bundle", "ui.bundle"},
           {"name", "icon"},
           {"labels", {"ui"}}},
          {{"address", "ui/panel"}, {"type", "Prefab"}, {"bundle", "ui.bundle"}, {"name", "panel"}, {"guid", "9f1e"}},
          {{"address", "fx/material"}, {"type", "Curve"}, {"bundle", "ui.bundle"}, {"name", "material"}},
          {{"address", "sfx/click"},
           {"type", "AudioClip"},
           {"bundle", "shared.bundle"},
           {"name", "click"},
           {"labels", {"docs"}}},
          {{"address", "ui/gone"}, {"type", "TextAsset"}, {"bundle", "ui.bundle"}, {"name", "nothing-here"}}}},
    };
  }
  // Brace depth matters here: nlohmann::json turns a list of pairs that each start with a string
  // into an object, so a list holding one object needs one more pair of braces. The type
  // NoSuchThing is left unregistered on purpose, to show that the rest of the node is still built.
  static json PanelNode() {
    return {{"name", "Panel"},
            {"position", {1, 2, 3}},
            {"scale", {2, 2, 2}},
            {"tag", "UI"},
            {"components",
             {{{"type", "Spinner"}, {"fields", {{"speed", 2.5}, {"label", "go"}}}}, {{"type", "NoSuchThing"}}}},
            {"children",
             {{{"name", "Label"}, {"position", {0, 1, 0}}, {"components", {{{"type", "Spinner"}}}}},
              {{"name", "Hidden"}, {"active", false}, {"components", {{{"type", "Spinner"}}}}}}}};
  }

  std::string Path(const std::string& name) const { return (dir / "c" / name).string(); }
  void WriteBundle(const std::string& name, const json& j) const { WriteFile(dir / "c" / name, j.dump()); }
  // An ASSERT that fails in here ends only this helper, not the test that called it. The first one
  // also requires a local catalog to be complete when the call returns, with no frame run.
  void LoadCatalog() {
    WriteFile(dir / "c" / "catalog.bundle", catalogJson.dump());
    Handle h = Catalog::LoadContentCatalogAsync(Path("catalog.bundle"));
    ASSERT_TRUE(h->IsDone());
    ASSERT_EQ(h->Status(), OperationStatus::Succeeded) << h->OperationException();
  }
  // Runs frames until `done` holds, and no frame if it holds already. The limit is wall-clock
  // time, because the fetch runs on another thread that game time does not drive; the short sleep
  // gives that thread room. After 20 s it returns false, so that the caller's ASSERT reports a
  // load that never ends instead of hanging.
  template <class F>
  bool FramesUntil(F done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine_->RunFrame(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  json catalogJson;
};

TEST_F(CatalogTest, LoadsEveryAssetKindWithinTheCall) {
  LoadCatalog();
  Handle text = Catalog::LoadAssetAsync(Key::Text("ui/readme"));
  Handle raw = Catalog::LoadAssetAsync(Key::Text("ui/raw"));
  Handle icon = Catalog::LoadAssetAsync(Key::Text("ui/icon"));
  Handle clip = Catalog::LoadAssetAsync(Key::Text("sfx/click"));
  Handle mat = Catalog::LoadAssetAsync(Key::Text("fx/material"));
  // No frame has run since the loads began, so being done here means each one finished inside its
  // own call.
  for (const Handle& h : {text, raw, icon, clip, mat}) {
    ASSERT_TRUE(h->IsDone()) << h->DebugName();
    ASSERT_EQ(h->Status(), OperationStatus::Succeeded) << h->OperationException();
  }
  EXPECT_EQ(dynamic_cast<catalog::TextAsset*>(text->Result())->text(), "hello\nworld");
  // The length is given because the bytes start with a zero, which would end a plain C string at
  // once.
  EXPECT_EQ(dynamic_cast<catalog::TextAsset*>(raw->Result())->bytes(), std::string("\x00\x01\x02\xff", 4));
  auto* tex = dynamic_cast<engine::Texture2D*>(icon->Result());
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 2);
  EXPECT_EQ(tex->height(), 1);
  // The icon's record names no format, so this is the default.
  EXPECT_EQ(tex->format(), "RGBA32");
  EXPECT_EQ(tex->pixels(), "\x01\x02\x03\x04\x05\x06\x07\x08");
  auto* audio = dynamic_cast<catalog::AudioClip*>(clip->Result());
  ASSERT_NE(audio, nullptr);
  EXPECT_DOUBLE_EQ(audio->length(), 0.5);
  auto* curve = dynamic_cast<catalog::Asset*>(mat->Result());
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->assetType(), "Curve");
  EXPECT_EQ(curve->record().value("shape", ""), "ease");
  // The object takes the record's name within the bundle, not the address "ui/readme" it was
  // loaded by.
  EXPECT_EQ(text->Result()->GetName(), "readme");
}

TEST_F(CatalogTest, ReferenceCountsUnloadWhatNothingHolds) {
  LoadCatalog();
  Handle a = Catalog::LoadAssetAsync(Key::Text("ui/readme"));
  Handle b = Catalog::LoadAssetAsync(Key::Text("ui/readme"));
  Handle icon = Catalog::LoadAssetAsync(Key::Text("ui/icon"));
  ASSERT_EQ(a->Result(), b->Result()) << "the same asset loaded twice is one object";
  // An engine::Ref reads as empty once its object is destroyed, so the checks below can see an
  // unload without touching a dangling pointer.
  engine::Ref<engine::Object> readme(a->Result());
  engine::Ref<engine::Object> tex(icon->Result());
  EXPECT_EQ(Catalog::LoadedBundleCount(), 2u) << "the bundle and its dependency";
  // Three loads but two assets, since both readme loads share one object.
  EXPECT_EQ(Catalog::LoadedAssetCount(), 2u);

  // Two loads hold the readme. Releasing by object ends `b` and leaves `a`, which keeps the object
  // alive until its own release.
  Catalog::Release(readme.Get());  // by object: the newest load of it
  EXPECT_FALSE(b->IsValid());
  EXPECT_TRUE(readme);
  Catalog::Release(a);
  EXPECT_FALSE(readme) << "nothing holds it any more";
  EXPECT_TRUE(tex);
  EXPECT_EQ(Catalog::LoadedBundleCount(), 2u) << "the icon still holds its bundle";

  engine::LogCapture log;
  Catalog::Release(a);  // already released
  EXPECT_TRUE(log.Contains("invalid operation handle"));
  // This is the last asset out of ui.bundle, so the bundle goes and takes its dependency with it:
  // the count falls from 2 to 0 in one step.
  Catalog::Release(tex.Get());
  EXPECT_FALSE(tex);
  EXPECT_EQ(Catalog::LoadedBundleCount(), 0u);
  EXPECT_EQ(Catalog::LoadedAssetCount(), 0u);

  // An object that did not come from the catalog is reported by name rather than counted.
  engine::GameObject* stranger = engine::GameObject::Create("stranger");
  Catalog::Release(stranger);
  EXPECT_TRUE(log.Contains("did not hand out: stranger"));
}

TEST_F(CatalogTest, InstantiateBuildsTheTemplateUnderItsParent) {
  LoadCatalog();
  engine::GameObject* parent = engine::GameObject::Create("parent");
  // The template's own position has x = 1. Kept as a local position under a parent at x = 10 it
  // lands at world x 11; kept as a world position it stays at 1.
  parent->transform()->SetLocalPosition({10, 0, 0});
  engine::LogCapture log;
  const struct {
    bool worldSpace;
    float x;  // the instance's world x
  } cases[] = {{false, 11}, {true, 1}};
  // Both instances stay under the same parent after the loop, the first as child 0 and the second
  // as child 1, and the release steps below rely on that.
  for (auto& c : cases) {
    Handle h = Catalog::InstantiateAsync(Key::Text("ui/panel"), parent->transform(), c.worldSpace);
    ASSERT_TRUE(h->IsDone());
    ASSERT_EQ(h->Status(), OperationStatus::Succeeded) << h->OperationException();
    auto* go = dynamic_cast<engine::GameObject*>(h->Result());
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetName(), "Panel");
    EXPECT_EQ(go->tag(), "UI");
    EXPECT_EQ(go->transform()->parent(), parent->transform());
    EXPECT_FLOAT_EQ(go->transform()->position().x, c.x) << "world space " << c.worldSpace;
    auto* s = go->GetComponent<Spinner>();
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(s->speed, 2.5);
    EXPECT_EQ(s->label, "go");
    EXPECT_TRUE(s->awokeWithChildren) << "components came before the tree was complete";
    ASSERT_EQ(go->transform()->childCount(), 2);
    // Child 1 is the Hidden node: an inactive node is still built, but switched off.
    EXPECT_FALSE(go->transform()->GetChild(1)->gameObject()->activeSelf());
    EXPECT_NE(go->transform()->Find("Label")->gameObject()->GetComponent<Spinner>(), nullptr);
  }
  // One message for each of the two instances. An unknown component is logged and skipped, and the
  // instantiation still succeeds.
  EXPECT_EQ(log.Count("unknown component type NoSuchThing"), 2u);

  // Releasing an instance destroys it and gives its template back.
  auto* first = parent->transform()->GetChild(0)->gameObject();
  engine::Ref<engine::GameObject> ref(first);
  // Both calls are made before a frame runs. Once RunFrame has finished the destruction, `first`
  // must not be used any more, and only `ref` can tell what became of it.
  EXPECT_TRUE(Catalog::ReleaseInstance(first));
  EXPECT_FALSE(Catalog::ReleaseInstance(first)) << "released twice";
  engine_->RunFrame(0.02);
  EXPECT_FALSE(ref);
  // The template is still counted because the second instance holds it.
  EXPECT_EQ(Catalog::LoadedAssetCount(), 1u);
  // With the first instance gone the second has become child 0. Release by object also works on an
  // instance: it destroys the object and gives up the last hold on the template, so the bundles
  // unload as well.
  Catalog::Release(parent->transform()->GetChild(0)->gameObject());
  engine_->RunFrame(0.02);
  EXPECT_EQ(parent->transform()->childCount(), 0);
  EXPECT_EQ(Catalog::LoadedBundleCount(), 0u);
}

TEST_F(CatalogTest, KeysLabelsAndTypeFilters) {
  LoadCatalog();
  const auto& loc = *Catalog::ResourceLocators().at(0);
  EXPECT_EQ(loc.LocatorId(), "main");
  // Keys come in file order: each asset's address, then its labels or guid, and the bundle names
  // at the end. A key seen before is not listed again, so "ui" and "docs" appear once although two
  // assets carry each.
  EXPECT_EQ(loc.Keys(),
            (std::vector<std::string>{"ui/readme", "ui", "docs", "ui/raw", "ui/icon", "ui/panel", "9f1e", "fx/material",
                                      "sfx/click", "ui/gone", "ui.bundle", "shared.bundle"}));
  // An empty filter accepts every location, bundles included; "Object" accepts an asset of any
  // type but no bundle; another name accepts only that type. So "docs" finds the readme and the
  // click as Object, and only the click as AudioClip.
  const struct {
    const char* key;
    const char* filter;
    size_t found;
  } cases[] = {
      {"ui", "", 2},        {"docs", "Object", 2},      {"docs", "AudioClip", 1},   {"9f1e", "Prefab", 1},
      {"ui.bundle", "", 1}, {"ui.bundle", "Object", 0}, {"ui/readme", "Prefab", 0}, {"nope", "", 0},
  };
  for (auto& c : cases) {
    std::vector<catalog::LocationPtr> out;
    loc.Locate(Key::Text(c.key), c.filter, &out);
    EXPECT_EQ(out.size(), c.found) << c.key << " as " << c.filter;
  }
  // The output list may be null when only the yes-or-no answer matters.
  EXPECT_FALSE(loc.Locate(Key{false, "5"}, "", nullptr)) << "only text keys locate";

  // "ui" gives the readme and the icon, "docs" the readme and the click. They share only the
  // readme; together they make three assets, because the readme counts once.
  Handle both = Catalog::LoadAssetsAsync({Key::Text("ui"), Key::Text("docs")}, Catalog::MergeMode::Intersection);
  ASSERT_EQ(both->Status(), OperationStatus::Succeeded);
  ASSERT_EQ(both->Results().size(), 1u);
  EXPECT_EQ(both->Results()[0]->GetName(), "readme");
  Handle any = Catalog::LoadAssetsAsync({Key::Text("ui"), Key::Text("docs")}, Catalog::MergeMode::Union);
  EXPECT_EQ(any->Results().size(), 3u);
  // The panel carries no "docs" label, so nothing is left after the intersection. That is a failed
  // load, not a success with an empty list.
  Handle none = Catalog::LoadAssetsAsync({Key::Text("ui/panel"), Key::Text("docs")}, Catalog::MergeMode::Intersection);
  EXPECT_EQ(none->Status(), OperationStatus::Failed);
}

TEST_F(CatalogTest, MissingKeysAndMissingRecordsFailTheLoad) {
  LoadCatalog();
  // No type was asked for, so the message names the filter as Object.
  Handle nokey = Catalog::LoadAssetAsync(Key::Text("nope"));
  EXPECT_EQ(nokey->Status(), OperationStatus::Failed);
  EXPECT_EQ(nokey->OperationException(), "InvalidKeyException: no location for key 'nope' of type Object");
  // The catalog knows this address, so the load gets as far as the bundle and fails only on the
  // missing record.
  Handle gone = Catalog::LoadAssetAsync(Key::Text("ui/gone"));
  EXPECT_EQ(gone->Status(), OperationStatus::Failed);
  EXPECT_NE(gone->OperationException().find("has no asset nothing-here"), std::string::npos);
  EXPECT_EQ(gone->Result(), nullptr);
  // Neither handle has been released here: the failure itself must give back ui.bundle and its
  // dependency.
  EXPECT_EQ(Catalog::LoadedBundleCount(), 0u) << "a failed load holds nothing";
}

TEST_F(CatalogTest, MalformedFilesFailWithTheirReason) {
  const json goodAssets = catalogJson["assets"];
  // Each row gives the text of a catalog file and a fragment of the message it must produce. Only
  // a fragment is compared, so the rest of the wording can change freely.
  const struct {
    const char* name;
    std::string catalogText;
    const char* error;
  } catalogs[] = {
      {"not JSON", "{\"format\": ", "not valid JSON"},
      {"not an object", "[1,2]", "must be a JSON object"},
      {"wrong format", R"({"format":"other","version":1})", "is not a zvcatalog file"},
      {"wrong version", R"({"format":"zvcatalog","version":2})", "unsupported version"},
      {"asset without address", R"({"format":"zvcatalog","version":1,"assets":[{"type":"TextAsset","bundle":"b"}]})",
       "missing \"address\""},
      {"unknown bundle",
       R"({"format":"zvcatalog","version":1,"assets":[{"address":"a","type":"TextAsset","bundle":"b"}]})",
       "unknown bundle b"},
      {"asset typed Object",
       R"({"format":"zvcatalog","version":1,"bundles":[{"name":"b","internalId":"x"}],"assets":[{"address":"a","type":"Object","bundle":"b"}]})",
       "bad type Object"},
      {"labels not strings",
       R"({"format":"zvcatalog","version":1,"bundles":[{"name":"b","internalId":"x"}],"assets":[{"address":"a","type":"T","bundle":"b","labels":[1]}]})",
       "list of strings"},
      {"bundle declared twice",
       R"({"format":"zvcatalog","version":1,"bundles":[{"name":"b","internalId":"x"},{"name":"b","internalId":"y"}]})",
       "declared twice"},
  };
  // The same file is overwritten for every row. The log capture is new each time, so a message
  // from an earlier row cannot satisfy a later one.
  for (auto& c : catalogs) {
    WriteFile(dir / "c" / "bad.catalog", c.catalogText);
    engine::LogCapture log;
    Handle h = Catalog::LoadContentCatalogAsync(Path("bad.catalog"));
    EXPECT_EQ(h->Status(), OperationStatus::Failed) << c.name;
    EXPECT_NE(h->OperationException().find(c.error), std::string::npos) << c.name << ": " << h->OperationException();
    EXPECT_TRUE(log.Contains(c.error)) << c.name;
  }
  // A rejected catalog must leave no locator behind, not even one for the part that was read
  // before the error.
  EXPECT_TRUE(Catalog::ResourceLocators().empty());

  // Here the catalog is well formed and the fault lies in the bundle, so the error appears when
  // the asset is loaded. `type` is the type the catalog declares, which one row sets against a
  // different type in the record. The width 4294967298 is 2^32 + 2: cut to 32 bits it would pass
  // as 2, so the range has to be checked before the value is narrowed.
  const struct {
    const char* name;
    std::string bundleText;
    const char* type;
    const char* error;
  } bundles[] = {
      {"bundle not JSON", "garbage", "TextAsset", "not valid JSON"},
      {"no assets object", R"({"format":"zvbundle","version":1,"assets":[]})", "TextAsset",
       "\"assets\" must be an object"},
      {"record without type", R"({"format":"zvbundle","version":1,"assets":{"x":{}}})", "TextAsset",
       "needs a \"type\""},
      {"type differs from the catalog", R"({"format":"zvbundle","version":1,"assets":{"x":{"type":"AudioClip"}}})",
       "TextAsset", "is a AudioClip, not a TextAsset"},
      {"bad base64", R"({"format":"zvbundle","version":1,"assets":{"x":{"type":"TextAsset","base64":"abc"}}})",
       "TextAsset", "bad base64"},
      {"texture without width", R"({"format":"zvbundle","version":1,"assets":{"x":{"type":"Texture2D","height":1}}})",
       "Texture2D", "missing \"width\""},
      {"texture too large",
       R"({"format":"zvbundle","version":1,"assets":{"x":{"type":"Texture2D","width":99999,"height":1}}})", "Texture2D",
       "too large"},
      {"texture width that would wrap to 2 as an int",
       R"({"format":"zvbundle","version":1,"assets":{"x":{"type":"Texture2D","width":4294967298,"height":1}}})",
       "Texture2D", "out of range"},
      {"clip without frequency",
       R"({"format":"zvbundle","version":1,"assets":{"x":{"type":"AudioClip","channels":1,"samples":1,"frequency":0}}})",
       "AudioClip", "out of range"},
      {"template without root", R"({"format":"zvbundle","version":1,"assets":{"x":{"type":"Prefab"}}})", "Prefab",
       "missing \"root\""},
      {"template with a short vector",
       R"({"format":"zvbundle","version":1,"assets":{"x":{"type":"Prefab","root":{"position":[1,2]}}}})", "Prefab",
       "must be 3 numbers"},
      {"component without type",
       R"({"format":"zvbundle","version":1,"assets":{"x":{"type":"Prefab","root":{"children":[{"components":[{}]}]}}}})",
       "Prefab", "needs a \"type\""},
  };
  int i = 0;
  for (auto& c : bundles) {
    // Catalogs from earlier rows stay loaded, so each row gets its own file, bundle name and
    // address; with a shared address, a lookup could find an earlier row's asset.
    const std::string name = "b" + std::to_string(i++) + ".bundle";
    WriteFile(dir / "c" / name, c.bundleText);
    json cat = {{"format", "zvcatalog"},
                {"version", 1},
                {"bundles", {{{"name", name}, {"internalId", Path(name)}}}},
                {"assets", {{{"address", name + "/x"}, {"type", c.type}, {"bundle", name}, {"name", "x"}}}}};
    WriteFile(dir / "c" / (name + ".catalog"), cat.dump());
    ASSERT_EQ(Catalog::LoadContentCatalogAsync(Path(name + ".catalog"))->Status(), OperationStatus::Succeeded);
    Handle h = Catalog::LoadAssetAsync(Key::Text(name + "/x"));
    EXPECT_EQ(h->Status(), OperationStatus::Failed) << c.name;
    EXPECT_NE(h->OperationException().find(c.error), std::string::npos) << c.name << ": " << h->OperationException();
    // Whatever stage the load fails at, the bundle must not stay loaded.
    EXPECT_EQ(Catalog::LoadedBundleCount(), 0u) << c.name;
  }
}

TEST_F(CatalogTest, ReadsEntriesOfThePackage) {
  testing_support::MakeZip(
      dir / "pkg.zip", {{"assets/c/ui.bundle", Bundle({{"t", {{"type", "TextAsset"}, {"text", "in package"}}}}).dump()}});
  const std::string good = "jar:file://" + (dir / "pkg.zip").string() + "!/assets/c/ui.bundle";
  // A stored entry whose data no longer matches its checksum.
  testing_support::MakeZip(
      dir / "bad.zip",
      {{"assets/c/ui.bundle", Bundle({{"t", {{"type", "TextAsset"}, {"text", "damaged!"}}}}).dump(), true}});
  std::string bytes = testing_support::ReadFile(dir / "bad.zip");
  // Changes one byte in place, so lengths and offsets in the archive still agree and only the
  // checksum is wrong. The search works because the entry is stored uncompressed; in a compressed
  // one the text could not be found like this.
  bytes[bytes.find("damaged!")] = 'D';
  WriteFile(dir / "bad.zip", bytes);
  const struct {
    const char* name;
    std::string id;
    const char* asset;
    const char* error;  // nullptr: loads
  } cases[] = {
      {"package entry", good, "t", nullptr},
      {"missing entry", "jar:file://" + (dir / "pkg.zip").string() + "!/assets/c/none.bundle", "t",
       "no entry assets/c/none.bundle"},
      {"missing package", "jar:file://" + (dir / "none.zip").string() + "!/assets/c/ui.bundle", "t",
       "cannot open package"},
      {"damaged entry", "jar:file://" + (dir / "bad.zip").string() + "!/assets/c/ui.bundle", "t", "CRC error"},
      {"file URL", "file://" + Path("ui.bundle"), "readme", nullptr},
  };
  int i = 0;
  for (auto& c : cases) {
    // As with the malformed bundles, a key of its own keeps each row apart from the catalogs
    // already loaded.
    const std::string key = "k" + std::to_string(i++);
    json cat = {
        {"format", "zvcatalog"},
        {"version", 1},
        {"bundles", {{{"name", key + ".bundle"}, {"internalId", c.id}}}},
        {"assets", {{{"address", key}, {"type", "TextAsset"}, {"bundle", key + ".bundle"}, {"name", c.asset}}}}};
    WriteFile(dir / "c" / (key + ".catalog"), cat.dump());
    ASSERT_EQ(Catalog::LoadContentCatalogAsync(Path(key + ".catalog"))->Status(), OperationStatus::Succeeded);
    Handle h = Catalog::LoadAssetAsync(Key::Text(key));
    // This holds for the failing rows too: an error in local content is also known before the call
    // returns.
    ASSERT_TRUE(h->IsDone()) << c.name << ": local content completes within the call";
    if (!c.error) {
      EXPECT_EQ(h->Status(), OperationStatus::Succeeded) << c.name << ": " << h->OperationException();
    } else {
      EXPECT_EQ(h->Status(), OperationStatus::Failed) << c.name;
      EXPECT_NE(h->OperationException().find(c.error), std::string::npos) << c.name << ": " << h->OperationException();
    }
  }
}

TEST_F(CatalogTest, RemoteBundlesArriveOnALaterFrame) {
  testing_support::HttpFaultServer server;
  testing_support::Resource r;
  r.body = Bundle({{"t", {{"type", "TextAsset"}, {"text", "from afar"}}},
                   {"p", {{"type", "Prefab"}, {"root", {{"name", "Far"}}}}}})
               .dump();
  // Only this path is served. The catalog also names /missing.bundle, which the server answers
  // with 404.
  server.Serve("/remote.bundle", r);
  json cat = {{"format", "zvcatalog"},
              {"version", 1},
              {"bundles",
               {{{"name", "remote.bundle"}, {"internalId", server.Url("/remote.bundle")}},
                {{"name", "missing.bundle"}, {"internalId", server.Url("/missing.bundle")}}}},
              {"assets",
               {{{"address", "far/t"}, {"type", "TextAsset"}, {"bundle", "remote.bundle"}, {"name", "t"}},
                {{"address", "far/p"}, {"type", "Prefab"}, {"bundle", "remote.bundle"}, {"name", "p"}},
                {{"address", "far/none"}, {"type", "TextAsset"}, {"bundle", "missing.bundle"}, {"name", "t"}}}}};
  WriteFile(dir / "c" / "remote.catalog", cat.dump());
  ASSERT_EQ(Catalog::LoadContentCatalogAsync(Path("remote.catalog"))->Status(), OperationStatus::Succeeded);

  Handle t = Catalog::LoadAssetAsync(Key::Text("far/t"));
  EXPECT_FALSE(t->IsDone()) << "a URL is fetched off the main thread";
  bool called = false;
  // Registered while the load is still pending. The callback must see a handle that is already
  // done, so `called` stays false if it runs too early.
  t->OnCompleted([&](const Handle& h) { called = h->IsDone(); });
  Handle none = Catalog::LoadAssetAsync(Key::Text("far/none"));
  // Waits for both, so that the 404 and the good download are judged together: one failure must
  // not affect the other load.
  ASSERT_TRUE(FramesUntil([&] { return t->IsDone() && none->IsDone(); }));
  EXPECT_TRUE(called);
  ASSERT_EQ(t->Status(), OperationStatus::Succeeded) << t->OperationException();
  EXPECT_EQ(dynamic_cast<catalog::TextAsset*>(t->Result())->text(), "from afar");
  EXPECT_EQ(none->Status(), OperationStatus::Failed);
  EXPECT_NE(none->OperationException().find("HTTP 404"), std::string::npos) << none->OperationException();

  // Released before it arrives: nothing stays loaded once it does.
  Catalog::Release(t);
  // `none` was never released, yet the count is 0, because a failed load keeps no bundle.
  ASSERT_EQ(Catalog::LoadedBundleCount(), 0u);
  // Starts over with an empty catalog, so the next load has to fetch the bundle again.
  Catalog::Reset();
  ASSERT_EQ(Catalog::LoadContentCatalogAsync(Path("remote.catalog"))->Status(), OperationStatus::Succeeded);
  Handle early = Catalog::LoadAssetAsync(Key::Text("far/t"));
  Catalog::Release(early);
  // A released handle still completes when its download ends. The test waits for that moment,
  // because checking the counts earlier would prove nothing.
  ASSERT_TRUE(FramesUntil([&] { return early->IsDone(); }));
  EXPECT_EQ(Catalog::LoadedBundleCount(), 0u);
  EXPECT_EQ(Catalog::LoadedAssetCount(), 0u);

  // A parent destroyed while the template is on its way fails the instantiation.
  engine::GameObject* parent = engine::GameObject::Create("parent");
  Handle inst = Catalog::InstantiateAsync(Key::Text("far/p"), parent->transform(), false);
  // No frame runs between the request and this line, so the parent is gone before the template can
  // be attached to it.
  engine::Object::DestroyImmediate(parent);
  ASSERT_TRUE(FramesUntil([&] { return inst->IsDone(); }));
  EXPECT_EQ(inst->Status(), OperationStatus::Failed);
  EXPECT_NE(inst->OperationException().find("parent was destroyed"), std::string::npos);
  // A handle whose instantiation failed can still be released, and the template's bundle does not
  // stay behind.
  Catalog::Release(inst);
  EXPECT_EQ(Catalog::LoadedBundleCount(), 0u);
}

TEST_F(CatalogTest, InitializationReadsTheSettingsThroughTheTransform) {
  // The settings name the catalog by placeholder; the transform moves every id to the test folder.
  const std::string runtime = Catalog::RuntimePath();
  EXPECT_EQ(runtime, engine::Application::packagedContentPath() + "/catalog");
  // The file is written to the test folder although the catalog looks for it under the runtime
  // path; only the transform below brings the two together.
  WriteFile(
      dir / "c" / "settings.json",
      json{{"format", "zvcatalog-settings"}, {"version", 1}, {"catalogs", {"{RuntimePath}/catalog.bundle"}}}.dump());
  // The two bundles cover both kinds of placeholder: {RuntimePath} works without being set here,
  // while {Shared} is registered just below and stands for the same folder.
  catalogJson["bundles"][0]["internalId"] = "{RuntimePath}/ui.bundle";
  catalogJson["bundles"][1]["internalId"] = "{Shared}/shared.bundle";
  WriteFile(dir / "c" / "catalog.bundle", catalogJson.dump());
  // This callback and the transform capture locals of the test by reference, so they may be called
  // only while the test body runs.
  Catalog::SetPlaceholder("Shared", [&] { return runtime; });
  std::vector<std::string> seen;
  // Ids reach the transform with their placeholders already expanded. `seen` records them before
  // the path is replaced, with the provider in front, which is why the checks below compare
  // against the runtime path.
  Catalog::SetInternalIdTransform([&](const catalog::ResourceLocation& loc) {
    seen.push_back(loc.providerId + ":" + loc.internalId);
    std::string id = loc.internalId;
    // rfind from position 0 is a test for a leading match: <runtime>/ui.bundle becomes <test
    // folder>/c/ui.bundle, and any other id passes through unchanged.
    if (id.rfind(runtime, 0) == 0) id = (dir / "c").string() + id.substr(runtime.size());
    return id;
  });

  Handle init = Catalog::InitializeAsync();
  ASSERT_TRUE(init->IsDone());
  ASSERT_EQ(init->Status(), OperationStatus::Succeeded) << init->OperationException();
  EXPECT_TRUE(Catalog::IsInitialized());
  EXPECT_EQ(Catalog::InitializeAsync(), init) << "a second call returns the same operation";
  Handle h = Catalog::LoadAssetAsync(Key::Text("sfx/click"));
  ASSERT_EQ(h->Status(), OperationStatus::Succeeded) << h->OperationException();
  // The order shows the chain: the settings are read first, and they name the catalog that is read
  // next. Bundles follow only when an asset is loaded, so shared.bundle is searched for without a
  // fixed position.
  EXPECT_EQ(seen.at(0), "settings:" + runtime + "/settings.json");
  EXPECT_EQ(seen.at(1), "catalog:" + runtime + "/catalog.bundle");
  EXPECT_NE(std::find(seen.begin(), seen.end(), "bundle:" + runtime + "/shared.bundle"), seen.end());

  // The stored preference moves the settings; a missing file still ends the initialisation.
  Catalog::Reset();
  engine::Prefs::SetString(Catalog::kRuntimeDataPathKey, Path("none.json"));
  engine::LogCapture log;
  Handle failed = Catalog::InitializeAsync();
  EXPECT_EQ(failed->Status(), OperationStatus::Failed);
  // Initialized means that the attempt is over, not that it worked: it is true here beside a
  // Failed status, so code that needs the catalog has to look at the status.
  EXPECT_TRUE(Catalog::IsInitialized());
  EXPECT_TRUE(log.Contains("cannot read the settings"));
  // The preference is stored apart from the catalog, and the fixture's TearDown does not remove
  // it; left in place it could send a later initialisation to the missing file.
  engine::Prefs::DeleteKey(Catalog::kRuntimeDataPathKey);
}

// Payloads go through the shared Base64 decoder (tests/platform/engine/Base64Test.cpp holds its rule);
// these rows show the catalog's side of it: white space anywhere is skipped, and "A===" is refused.
TEST(CatalogFormat, PayloadsAreBase64WithWhiteSpaceSkipped) {
  // "aGVs bG8=" has 9 characters, 8 once the blank is dropped, so white space must go before the
  // length is judged. "abc" has 3 and stays invalid.
  const struct {
    const char* name;
    const char* payload;
    const char* bytes;  // nullptr: the record fails
  } cases[] = {
      {"plain", "aGVsbG8=", "hello"},
      {"line breaks as a writer wraps them", "aGVs\nbG8=\n", "hello"},
      {"a blank that leaves a length not a multiple of four", "aGVs bG8=", "hello"},
      {"form feed", "aGVs\fbG8=", "hello"},
      {"a third padding character", "A===", nullptr},
      {"not Base64", "abc", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const json record = {{"base64", c.payload}};
    if (c.bytes) {
      EXPECT_EQ(catalog::RecordPayload(record, "base64", "x"), c.bytes);
    } else {
      // The error type matters as well as the failure: bad payload text must surface as a
      // FormatError.
      EXPECT_THROW(catalog::RecordPayload(record, "base64", "x"), catalog::FormatError);
    }
  }
}

// The catalog's state is static and this test has no fixture to clear it, so it resets the catalog
// before and after its own use.
TEST(CatalogFormat, PlaceholdersExpandOnlyWhenKnown) {
  Catalog::Reset();
  Catalog::SetPlaceholder("Cdn", [] { return "http://cdn"; });
  // A known name is replaced, an unknown one stays as written with its braces, and the last brace,
  // which is never closed, is copied as plain text.
  EXPECT_EQ(Catalog::ExpandPlaceholders("{Cdn}/a/{Unknown}/b{"), "http://cdn/a/{Unknown}/b{");
  Catalog::Reset();
  // Reset also forgets the registered placeholders, so the same name is now unknown and stays in
  // the text.
  EXPECT_EQ(Catalog::ExpandPlaceholders("{Cdn}/a"), "{Cdn}/a");
}

}  // namespace
