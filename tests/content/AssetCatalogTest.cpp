// ZVAssetCatalog over a package file and a catalog built by the tests: path properties, the package
// listing, where each location is read from, and loads, instantiations, releases and every exception text,
// from C++ and from scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "content/ZVAssetCatalog.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/HttpFaultServer.h"
#include "tests/support/ZipFixture.h"

namespace content_test {

using namespace testing_support;

namespace {

namespace fs = std::filesystem;
using catalog::Catalog;
using catalog::Key;
using content::CatalogError;
using content::ZVAssetCatalog;
using nlohmann::json;

// Its level can come only from the bundle's fields through the factory registered in SetUp, so a
// test can tell that prefab data reached the component.
struct Badge : engine::ScriptComponent {
  int level = 0;
};

// Wraps the assets, keyed by name, in the bundle format. The same helper makes the packaged bundle
// and the one served over HTTP.
json Bundle(json assets) { return {{"format", "zvbundle"}, {"version", 1}, {"assets", std::move(assets)}}; }

// SetUp only prepares paths, the component type and the server. Building the package and calling
// Init are left to each test, so a test can also look at the state before Init, use another
// package or have none.
class AssetCatalogTest : public ScriptedContentFixture {
 protected:
  // The base SetUp runs first, because the paths below are built from dir.
  void SetUp() override {
    ScriptedContentFixture::SetUp();
    package = (dir / "game.apk").string();
    // Names a file that does not exist until MakePackage writes it. Init reads the package through
    // this setting, so it must be in place before that call.
    engine::Settings::Set("engine.package_path", package);
    // Prefix of every path expected inside the package: the archive's jar URL up to its assets
    // folder.
    packaged = "jar:file://" + package + "!/assets";
    // Files a test writes below this folder stand for unpacked or downloaded content, which is
    // preferred to the packaged copy.
    unpacked = (dir / "data" / "StreamingContent").string();
    // A prefab without the field gets level 0, so the 3 expected later must have come from the
    // bundle.
    Catalog::RegisterComponentType("Badge", [](engine::GameObject& go, const json& f) {
      go.AddComponent<Badge>([&](Badge& b) { b.level = f.value("level", 0); });
    });
    remote.Serve("/cdn/StreamingContent/data/android/far.bundle",
                 Resource{Bundle({{"far", {{"type", "TextAsset"}, {"text", "far away"}}}}).dump()});
    // Must name the folder served above. CatalogJson builds the far bundle's id from it, and a
    // mismatch would turn the remote load into a failed request.
    remoteDataPath = remote.Url("/cdn/StreamingContent/data/android");
  }

  // Five assets in two bundles, each for a different path: ui/broken is in the catalog but names
  // an asset its bundle lacks, far/text needs the server, and the label big joins ui/panel and
  // fx/glow. The query tests depend on the order and on the number of addresses, labels and
  // bundles.
  json CatalogJson() const {
    return {{"format", "zvcatalog"},
            {"version", 1},
            {"locatorId", "game"},
            {"bundles",
             {{{"name", "ui.bundle"}, {"internalId", "{RuntimePath}/ui.bundle"}},
              {{"name", "far.bundle"}, {"internalId", remoteDataPath + "/far.bundle"}}}},
            {"assets",
             {{{"address", "ui/readme"},
               {"type", "TextAsset"},
               {"bundle", "ui.bundle"},
               {"name", "readme"},
               {"labels", {"ui"}}},
              {{"address", "ui/panel"},
               {"type", "Prefab"},
               {"bundle", "ui.bundle"},
               {"name", "panel"},
               {"labels", {"ui", "big"}}},
              {{"address", "ui/broken"}, {"type", "Prefab"}, {"bundle", "ui.bundle"}, {"name", "nothing"}},
              {{"address", "far/text"}, {"type", "TextAsset"}, {"bundle", "far.bundle"}, {"name", "far"}},
              {{"address", "fx/glow"},
               {"type", "TextAsset"},
               {"bundle", "ui.bundle"},
               {"name", "glow"},
               {"labels", {"big"}}}}}};
  }

  // The package: settings, catalog and a bundle under assets/data/android, and entries the listing must
  // take or leave.
  void MakePackage(std::vector<ZipEntry> extra = {}) {
    // Start of the chain that Init follows: the settings name the catalog, and the catalog names
    // the bundles. Both use the {RuntimePath} placeholder, so the content does not depend on where
    // the package lies.
    const json settings = {
        {"format", "zvcatalog-settings"}, {"version", 1}, {"catalogs", {"{RuntimePath}/catalog.bundle"}}};
    // Holds readme, glow and panel but nothing called "nothing", so ui/broken is found by its key
    // and fails only inside the bundle. The panel's height of 5 is what the parenting test
    // calculates with.
    const json ui = Bundle({{"readme", {{"type", "TextAsset"}, {"text", "packaged readme"}}},
                            {"glow", {{"type", "TextAsset"}, {"text", "glow"}}},
                            {"panel",
                             {{"type", "Prefab"},
                              {"root",
                               {{"name", "Panel"},
                                {"position", {0, 5, 0}},
                                {"components", {{{"type", "Badge"}, {"fields", {{"level", 3}}}}}},
                                {"children", {{{"name", "Icon"}}}}}}}}});
    // These three come before the extra entries, and the listing test expects the names in this
    // order.
    std::vector<ZipEntry> entries = {
        {"assets/data/android/settings.json", settings.dump()},
        {"assets/data/android/catalog.bundle", CatalogJson().dump()},
        {"assets/data/android/ui.bundle", ui.dump()},
    };
    for (auto& e : extra) entries.push_back(e);
    MakeZip(package, entries);
  }

  // The remote path is set before Init, as an application would do it. Local content needs no
  // frame, so tests can use synchronous calls straight after this.
  void InitReady() {
    MakePackage();
    ZVAssetCatalog::remoteDataPath = remoteDataPath;
    ZVAssetCatalog::Init();
    ASSERT_TRUE(ZVAssetCatalog::Ready()) << "local content initialises within the call";
  }

  std::string package, packaged, unpacked, remoteDataPath;
  // gtest builds a new fixture for each test, so the request count starts at zero in each.
  HttpFaultServer remote;
};

// Init is never called here: the path properties depend only on the settings and the static
// fields.
TEST_F(AssetCatalogTest, PathProperties) {
  MakePackage();
  EXPECT_EQ(ZVAssetCatalog::GetPlatform(), "android");
  EXPECT_EQ(ZVAssetCatalog::ContentSubFolder(), "data");
  EXPECT_EQ(ZVAssetCatalog::BuildPath(), "data/android");
  EXPECT_EQ(ZVAssetCatalog::RuntimePath(), packaged + "/data/android");
  EXPECT_EQ(ZVAssetCatalog::RemoteBuildPath(), "remotedata/android/remotedata");
  // The key stands at both ends of the remote build path, so changing it changes both:
  // dl/android/dl.
  ZVAssetCatalog::remoteKey = "dl";
  EXPECT_EQ(ZVAssetCatalog::RemoteBuildPath(), "dl/android/dl");

  // The rows for the CDN root fit one rule: take out "/StreamingContent/" with both slashes, then
  // keep everything up to the last slash. So x/r/v/StreamingContent/ becomes x/r/v and then x/r/,
  // and a path with no slash gives an empty root.
  const struct {
    const char* remote;
    const char* loadPath;
    const char* notStreaming;
    const char* cdnRoot;
  } cases[] = {
      {"x/r/v/StreamingContent/", "x/r/v/StreamingContent/", "x/r/v/", "x/r/"},  // the segment before goes too
      {"http://cdn/g/StreamingContent/data/android", "http://cdn/g/StreamingContent/data/android",
       "http://cdn/g/data/android", "http://cdn/gdata/"},
      {"http://cdn/g/", "http://cdn/g/", "http://cdn/g/", "http://cdn/g/"},
      {"nofolders", "nofolders", "nofolders", ""},
      {"", "", "", ""},
  };
  for (auto& c : cases) {
    ZVAssetCatalog::remoteDataPath = c.remote;
    EXPECT_EQ(ZVAssetCatalog::RemoteLoadPath(), c.loadPath) << c.remote;
    EXPECT_EQ(ZVAssetCatalog::RemoteLoadPathtNotStreaming(), c.notStreaming) << c.remote;
    EXPECT_EQ(ZVAssetCatalog::GetCDNRootPath(), c.cdnRoot) << c.remote;
  }
}

// The extra entries mark the edges of the listing. Anything starting with assets/data is taken,
// even datapak.pak and a folder entry, while sdata and a deeper assets/data are left out.
// Backslashes become slashes and spaces are removed.
TEST_F(AssetCatalogTest, PackageListingTakesTheEntriesUnderAssetsData) {
  MakePackage({{"assets/data x/a b.bundle", "1"},
               {"assets/datapak.pak", "2"},
               {"assets\\data\\android\\win.bundle", "3"},
               {"assets/sdata/LuaMain.lua", "4"},
               {"other/assets/data/no.bundle", "5"},
               {"assets/data/dir/", ""}});
  engine::LogCapture log;
  ZVAssetCatalog::Init();
  ASSERT_TRUE(ZVAssetCatalog::m_dataFileList);
  EXPECT_EQ(*ZVAssetCatalog::m_dataFileList,
            (std::vector<std::string>{packaged + "/data/android/settings.json",
                                      packaged + "/data/android/catalog.bundle", packaged + "/data/android/ui.bundle",
                                      packaged + "/datax/ab.bundle", packaged + "/datapak.pak",
                                      packaged + "/data/android/win.bundle", packaged + "/data/dir/"}));
  // Seven is the three entries of MakePackage plus four of the six extras.
  EXPECT_TRUE(log.Contains("遍历apk包asset完成 7"));
  // The check compares with the listed form, from which the spaces are gone, so the name as stored
  // in the archive is not found on the next line.
  EXPECT_TRUE(ZVAssetCatalog::CheckDataExit(packaged + "/datax/ab.bundle"));
  EXPECT_FALSE(ZVAssetCatalog::CheckDataExit(packaged + "/data x/a b.bundle"));
  // This file is in no listing, so finding it shows that the check also looks on disk.
  WriteFile(dir / "loose.txt", "on disk");
  EXPECT_TRUE(ZVAssetCatalog::CheckDataExit((dir / "loose.txt").string()));
  // Init leaves the settings path in Prefs under the catalog's key, which is how the catalog
  // learns where to start.
  EXPECT_EQ(engine::Prefs::GetString(Catalog::kRuntimeDataPathKey), packaged + "/data/android/settings.json");
}

// For a plain folder the paths carry no jar prefix, and directories are listed with a trailing
// slash. The count of 3 is two directories and one file, and config is left out because it is not
// under assets/data.
TEST_F(AssetCatalogTest, PackageFolderIsListedLikeAPackageFile) {
  const fs::path folder = dir / "pkgdir";
  engine::Settings::Set("engine.package_path", folder.string());
  WriteFile(folder / "assets/data/android/x.bundle", "x");
  WriteFile(folder / "assets/config/c.txt", "c");
  engine::LogCapture log;
  ZVAssetCatalog::Init();
  EXPECT_EQ(*ZVAssetCatalog::m_dataFileList,
            (std::vector<std::string>{folder.string() + "/assets/data/", folder.string() + "/assets/data/android/",
                                      folder.string() + "/assets/data/android/x.bundle"}));
  EXPECT_TRUE(log.Contains("遍历apk包asset完成 3"));
}

// Pins the order of steps inside Init: the id transform is installed, then the package is opened,
// and the settings path is stored only after that. A failed Init therefore stores no path but
// still leaves the transform working.
TEST_F(AssetCatalogTest, InitFailsWhenThePackageCannotBeOpened) {
  engine::Settings::Set("engine.package_path", (dir / "missing.apk").string());
  try {
    ZVAssetCatalog::Init();
    FAIL() << "Init went on without a package";
  } catch (const CatalogError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot open the application package"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(ZVAssetCatalog::Ready());
  EXPECT_FALSE(engine::Prefs::HasKey(Catalog::kRuntimeDataPathKey)) << "the settings path was stored";
  catalog::ResourceLocation loc;
  loc.internalId = "some\\id";
  EXPECT_EQ(Catalog::TransformInternalId(loc), "some/id") << "the transform is installed first";
}

// Both kinds of id try the unpacked copy first and the packaged file next. A local id then falls
// back to the packaged path anyway, while a remote one tries the downloaded twin and finally stays
// a URL.
TEST_F(AssetCatalogTest, LocationChoiceTable) {
  MakePackage({{"assets/data/android/listed.bundle", "p"}, {"assets/data/android/rlisted.bundle", "p"}});
  ZVAssetCatalog::remoteDataPath = "http://cdn.test/g/StreamingContent/data/android";
  ZVAssetCatalog::Init();
  // Local ids start with this path, and the results are built on the path of ZVAssetCatalog below,
  // so the table also shows the change from one to the other.
  const std::string own = Catalog::RuntimePath();  // the catalog's own runtime path
  const std::string rt = ZVAssetCatalog::RuntimePath();
  const std::string cdn = ZVAssetCatalog::remoteDataPath;
  WriteFile(unpacked + "/data/android/unpacked.bundle", "u");
  WriteFile(unpacked + "/data/android/runpacked.bundle", "u");
  // Downloads go under remotedata instead of data, so this file is found only by the step that
  // looks for a downloaded twin.
  WriteFile(unpacked + "/remotedata/android/downloaded.bundle", "d");

  const struct {
    const char* name;
    std::string id;
    const char* args;
    std::string expected;
  } cases[] = {
      {"local, unpacked copy", own + "/unpacked.bundle", "", unpacked + "/data/android/unpacked.bundle"},
      {"local, packaged and listed", own + "/listed.bundle", "", rt + "/listed.bundle"},
      {"local, neither: still the packaged path", own + "/absent.bundle", "", rt + "/absent.bundle"},
      {"local id with backslashes", own + "\\sub\\absent.bundle", "", rt + "/sub/absent.bundle"},
      {"remote, unpacked copy", cdn + "/runpacked.bundle", "", unpacked + "/data/android/runpacked.bundle"},
      {"remote, packaged and listed", cdn + "/rlisted.bundle", "", rt + "/rlisted.bundle"},
      {"remote, downloaded twin", cdn + "/downloaded.bundle", "", unpacked + "/remotedata/android/downloaded.bundle"},
      {"remote, nowhere, no arguments", cdn + "\\far\\x.bundle", "", cdn + "/far/x.bundle"},
      {"remote, nowhere, with arguments", cdn + "/y.bundle", "v=7", cdn + "/y.bundle?v=7"},
      {"remote with a query, with arguments", cdn + "/z.bundle?a=b", "v=7", cdn + "/z.bundle?a=b?v=7"},
  };
  // Every row has an id of its own. An id that had been resolved before could be answered from the
  // cache, whatever the row expects.
  for (auto& c : cases) {
    ZVAssetCatalog::remoteDataArgs = c.args;
    catalog::ResourceLocation loc;
    loc.internalId = c.id;
    EXPECT_EQ(ZVAssetCatalog::MyCustomTransform(loc), c.expected) << c.name;
  }

  // Resolved once, kept until the catalog is reloaded.
  catalog::ResourceLocation later;
  later.internalId = own + "/later.bundle";
  EXPECT_EQ(ZVAssetCatalog::MyCustomTransform(later), rt + "/later.bundle");
  // The new file would win if the id were resolved again, so the unchanged answer on the next line
  // can come only from the cache. Reloading the catalog empties it, and the unpacked copy is then
  // chosen.
  WriteFile(unpacked + "/data/android/later.bundle", "u");
  EXPECT_EQ(ZVAssetCatalog::MyCustomTransform(later), rt + "/later.bundle") << "the cache was not used";
  ZVAssetCatalog::ReloadContentCatalog();
  EXPECT_EQ(ZVAssetCatalog::MyCustomTransform(later), unpacked + "/data/android/later.bundle");
}

// The packaged catalog is loaded first, and a different one is then written to the unpacked
// folder. After the reload the old keys must be gone, not just joined by the new ones.
TEST_F(AssetCatalogTest, ReloadPrefersTheUnpackedCatalog) {
  InitReady();
  EXPECT_TRUE(ZVAssetCatalog::CatalogResourceExists(Key::Text("ui/readme")));
  json unpackedCatalog = CatalogJson();
  // Only the asset list is replaced. The new address points to glow in the packaged bundle, so the
  // catalog can move while its bundles stay.
  unpackedCatalog["assets"] = {
      {{"address", "new/only"}, {"type", "TextAsset"}, {"bundle", "ui.bundle"}, {"name", "glow"}}};
  WriteFile(unpacked + "/data/android/catalog.bundle", unpackedCatalog.dump());
  catalog::Handle h = ZVAssetCatalog::ReloadContentCatalog();
  ASSERT_TRUE(h->IsDone());
  ASSERT_EQ(h->Status(), catalog::OperationStatus::Succeeded) << h->OperationException();
  // A locator count of one shows that the reload replaced the old locator. Two would mean that old
  // addresses still resolve.
  EXPECT_EQ(Catalog::ResourceLocators().size(), 1u) << "the old locators were removed";
  EXPECT_FALSE(ZVAssetCatalog::CatalogResourceExists(Key::Text("ui/readme")));
  EXPECT_TRUE(ZVAssetCatalog::CatalogResourceExists(Key::Text("new/only")));
}

// Labels count as keys just like addresses, so "big" exists. The bundle name ui.bundle does not
// count as an existing resource, although the key list below contains it.
TEST_F(AssetCatalogTest, QueriesOverTheLoadedCatalog) {
  InitReady();
  const struct {
    Key key;
    bool exists;
  } exists[] = {{Key::Text("ui/readme"), true},  {Key::Text("big"), true}, {Key::Text("nope"), false},
                {Key::Text("ui.bundle"), false}, {Key{false, "5"}, false}, {Key::None(), false}};
  for (auto& c : exists) EXPECT_EQ(ZVAssetCatalog::CatalogResourceExists(c.key), c.exists) << c.key.text;
  // Keys come in order of first appearance, each address followed by its labels, with a repeated
  // label listed once and the bundle names last.
  EXPECT_EQ(ZVAssetCatalog::GetCatalogResourceList("ui"),
            (std::vector<std::string>{"ui/readme", "ui", "ui/panel", "ui/broken", "ui.bundle"}));
  // An empty filter lets everything through: five addresses, two labels and two bundle names make
  // 9.
  EXPECT_EQ(ZVAssetCatalog::GetCatalogResourceList("").size(), 9u) << "every key of every locator";
  auto task = ZVAssetCatalog::GetKeysByLabel("big");
  ASSERT_TRUE(task->IsCompleted());
  // The result holds addresses in catalog order. An unknown label, as checked next, gives an empty
  // list and not an error.
  EXPECT_EQ(task->Result(), (std::vector<std::string>{"ui/panel", "fx/glow"}));
  EXPECT_TRUE(ZVAssetCatalog::GetKeysByLabel("none")->Result().empty());
}

TEST_F(AssetCatalogTest, SynchronousCallsAndTheirExceptions) {
  // Before Init every synchronous call refuses.
  const std::string notYet = "Whoa there friend!  We haven't init'd yet!";
  // Turns a call into its exception text so that tables can compare it. A call that does not throw
  // yields a marker that matches no expected text, and exceptions other than CatalogError pass
  // through and fail the test.
  auto message = [](auto&& call) -> std::string {
    try {
      call();
      return "(no exception)";
    } catch (const CatalogError& e) {
      return e.what();
    }
  };
  EXPECT_EQ(message([] { ZVAssetCatalog::LoadAsset<catalog::TextAsset>(Key::Text("ui/readme")); }), notYet);
  EXPECT_EQ(message([] { ZVAssetCatalog::LoadAssetSync(Key::Text("ui/readme")); }), notYet);
  EXPECT_EQ(message([] { ZVAssetCatalog::LoadAsset(Key::Text("ui/readme"), Key::Text("ui")); }), notYet);
  EXPECT_EQ(message([] { ZVAssetCatalog::Instantiate(Key::Text("ui/panel"), nullptr, false); }), notYet);

  // Everything above had to run before this call, because the refusal is given only while the
  // catalog is not ready.
  InitReady();
  engine::LogCapture log;
  auto* readme = ZVAssetCatalog::LoadAsset<catalog::TextAsset>(Key::Text("ui/readme"));
  ASSERT_NE(readme, nullptr);
  EXPECT_EQ(readme->text(), "packaged readme");
  EXPECT_TRUE(log.Contains("sync load suc ui/readme readme (TextAsset)"));
  // The typed load answers a missing key with null and still writes its log line, with nothing
  // after the key. The untyped LoadAssetSync throws for the same key, as the table below shows.
  EXPECT_EQ(ZVAssetCatalog::LoadAsset<catalog::TextAsset>(Key::Text("nope")), nullptr) << "a missing asset is none";
  EXPECT_EQ(log.Texts(engine::LogLevel::Info).back(), "sync load suc nope ");
  // Getting the same pointer shows that a second load shares the asset already in memory.
  EXPECT_EQ(ZVAssetCatalog::LoadAssetSync(Key::Text("ui/readme")), readme);

  // Two kinds of failure have different texts. A missing key, label or bundle entry gives a null
  // result with the inner exception, while far/text is found but cannot finish within the call.
  // The key and label must both match, and ui/readme carries only the label ui.
  const struct {
    const char* name;
    std::function<void()> call;
    std::string expected;
  } cases[] = {
      {"strict load of a missing key", [] { ZVAssetCatalog::LoadAssetSync(Key::Text("nope")); },
       "Sync LoadAsset has null result nope Exception: InvalidKeyException: no location for key 'nope' of type Object"},
      {"strict load of a remote asset", [] { ZVAssetCatalog::LoadAssetSync(Key::Text("far/text")); },
       "Sync LoadAsset failed to load in a sync way! far/text"},
      {"typed load of a remote asset", [] { ZVAssetCatalog::LoadAsset<catalog::TextAsset>(Key::Text("far/text")); },
       "Sync LoadAsset failed to load in a sync way! far/text"},
      {"key and label without a match", [] { ZVAssetCatalog::LoadAsset(Key::Text("ui/readme"), Key::Text("big")); },
       "Sync LoadAsset has null result ui/readme Exception: InvalidKeyException: no location for keys 'ui/readme, big' "
       "of type Object"},
      {"instantiate a missing template", [] { ZVAssetCatalog::Instantiate(Key::Text("nope"), nullptr, false); },
       "Sync Instantiate has null result nope Exception: InvalidKeyException: no location for key 'nope' of type "
       "Prefab"},
      {"instantiate a template missing from its bundle",
       [] { ZVAssetCatalog::Instantiate(Key::Text("ui/broken"), nullptr, false); },
       "Sync Instantiate has null result ui/broken Exception: bundle " + packaged +
           "/data/android/ui.bundle has no asset nothing"},
  };
  for (auto& c : cases) EXPECT_EQ(message(c.call), c.expected) << c.name;

  // This pair does match, since fx/glow carries the label big. The two-key overload returns a
  // handle with a result list instead of the asset itself.
  catalog::Handle both = ZVAssetCatalog::LoadAssetSync(Key::Text("fx/glow"), Key::Text("big"));
  ASSERT_EQ(both->Results().size(), 1u);
  EXPECT_EQ(both->Results()[0]->GetName(), "glow");
}

// The panel's own height is 5 and the parent stands at 10. With false the prefab position is taken
// as local, so 10 + 5 = 15, and with true it is kept as the world position, 5.
TEST_F(AssetCatalogTest, InstantiateUnderAParentAndRelease) {
  InitReady();
  engine::GameObject* parent = engine::GameObject::Create("root");
  parent->transform()->SetLocalPosition({0, 10, 0});
  engine::GameObject* local = ZVAssetCatalog::Instantiate(Key::Text("ui/panel"), parent->transform(), false);
  engine::GameObject* world = ZVAssetCatalog::Instantiate(Key::Text("ui/panel"), parent->transform(), true);
  EXPECT_FLOAT_EQ(local->transform()->position().y, 15);
  EXPECT_FLOAT_EQ(world->transform()->position().y, 5);
  ASSERT_NE(local->GetComponent<Badge>(), nullptr);
  EXPECT_EQ(local->GetComponent<Badge>()->level, 3);
  EXPECT_NE(local->transform()->Find("Icon"), nullptr);

  // The references are taken before Release because the raw pointers must not be used once the
  // objects are destroyed. A reference reads as false after that.
  engine::Ref<engine::GameObject> a(local), b(world);
  ZVAssetCatalog::Release(local);
  // The object is checked only after a frame has run, as Release need not destroy it within the
  // call.
  Frame();
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  // Both instances share one template, so the count is 1 and not 2. It reaches zero with the
  // second release, and the bundle is then unloaded too.
  EXPECT_EQ(Catalog::LoadedAssetCount(), 1u) << "the other instance still holds its template";
  ZVAssetCatalog::Release(world);
  Frame();
  EXPECT_EQ(Catalog::LoadedAssetCount(), 0u);
  EXPECT_EQ(Catalog::LoadedBundleCount(), 0u);
}

// The handle is not done when the call returns, since the bundle has to come from the server.
// Running frames lets it finish.
TEST_F(AssetCatalogTest, AsynchronousLoadOfARemoteAssetCompletesOnTheFramePump) {
  InitReady();
  catalog::Handle h = ZVAssetCatalog::LoadAssetAsync("far/text");
  EXPECT_FALSE(h->IsDone());
  ASSERT_TRUE(FramesUntil([&] { return h->IsDone(); }));
  ASSERT_EQ(h->Status(), catalog::OperationStatus::Succeeded) << h->OperationException();
  EXPECT_EQ(dynamic_cast<catalog::TextAsset*>(h->Result())->text(), "far away");
  // Once the bundle is in, the synchronous call succeeds.
  EXPECT_EQ(dynamic_cast<catalog::TextAsset*>(ZVAssetCatalog::LoadAssetSync(Key::Text("far/text")))->text(),
            "far away");
  // A single request for two loads shows that the synchronous call used the bundle already in
  // memory.
  EXPECT_EQ(remote.Requests().size(), 1u);
}

// ---- the script surface

TEST_F(AssetCatalogTest, ScriptSurface) {
  MakePackage();
  // Run returns the error text and an empty string on success, so comparing with "" checks that
  // the script line ran. The path is set from the script before Init, as InitReady does from C++.
  ASSERT_EQ(Run("ZVAssetCatalog.remoteDataPath = '" + remoteDataPath + "'"), "");
  EXPECT_EQ(Eval("ZVAssetCatalog.Ready"), "false");
  EXPECT_EQ(Run("ZVAssetCatalog.LoadAssetSync('ui/readme')"), "Whoa there friend!  We haven't init'd yet!");
  ASSERT_EQ(Run("ZVAssetCatalog.Init()"), "");
  // The rows share one script state. Result[2] is the second entry, because Lua counts from one,
  // and 'ui/' leaves three keys since the label ui and ui.bundle do not contain the slash. A
  // number or a table as key gives false, not an error.
  const EvalCase cases[] = {
      {"ZVAssetCatalog.Ready", "true"},
      {"ZVAssetCatalog.GetPlatform()", "android"},
      {"ZVAssetCatalog.BuildPath", "data/android"},
      {"ZVAssetCatalog.RuntimePath", packaged + "/data/android"},
      {"ZVAssetCatalog.RemoteLoadPath", remoteDataPath},
      {"ZVAssetCatalog.remoteKey", "remotedata"},
      {"ZVAssetCatalog.LoadAssetSync('ui/readme').text", "packaged readme"},
      {"ZVAssetCatalog.LoadAssetSync('ui/readme').assetType", "TextAsset"},
      {"ZVAssetCatalog.CatalogResourceExists('ui/panel')", "true"},
      {"ZVAssetCatalog.CatalogResourceExists(42)", "false"},
      {"ZVAssetCatalog.CatalogResourceExists({})", "false"},
      {"#ZVAssetCatalog.GetCatalogResourceList('ui/')", "3"},
      {"ZVAssetCatalog.GetKeysByLabel('ui').Result[2]", "ui/panel"},
      {"ZVAssetCatalog.GetKeysByLabel('ui').IsCompleted", "true"},
      {"ZVAssetCatalog.Instantiate('ui/panel').name", "Panel"},
      {"ZVAssetCatalog.Instantiate('ui/panel', GameObject.New('p').transform).transform.parent.gameObject.name", "p"},
      {"ZVAssetCatalog.Instantiate('ui/panel', nil, true).transform.position.y", "5"},
      {"ZVAssetCatalog.LoadAssetAsync('ui/readme').IsDone", "true"},
      {"ZVAssetCatalog.LoadAssetAsync('ui/readme').Status == AsyncOperationStatus.Succeeded", "true"},
      {"ZVAssetCatalog.LoadAssetAsync('nope').OperationException",
       "InvalidKeyException: no location for key 'nope' of type Object"},
      {"ZVAssetCatalog.ReloadContentCatalog().IsDone", "true"},
      {"ZVAssetCatalog.CheckDataExit(ZVAssetCatalog.RuntimePath .. '/ui.bundle')", "true"},
  };
  ExpectEvals(cases);

  // A wrong argument count or a number as the parent is refused before any loading. The number 7
  // as a key is accepted and simply not found. Instantiate looks only for prefabs, so far/text, a
  // TextAsset, fails as a missing key and not as a load that cannot finish in time.
  const struct {
    const char* code;
    std::string error;
  } errors[] = {
      {"ZVAssetCatalog.Instantiate()", "invalid arguments to method: ZVAssetCatalog.Instantiate"},
      {"ZVAssetCatalog.Instantiate('ui/panel', nil, false, 1)",
       "invalid arguments to method: ZVAssetCatalog.Instantiate"},
      {"ZVAssetCatalog.Instantiate('ui/panel', 5)", "invalid arguments to method: ZVAssetCatalog.Instantiate"},
      {"ZVAssetCatalog.LoadAssetSync(7)",
       "Sync LoadAsset has null result 7 Exception: InvalidKeyException: no location for key '7' of type Object"},
      {"ZVAssetCatalog.Instantiate('far/text')",
       "Sync Instantiate has null result far/text Exception: InvalidKeyException: no location for key 'far/text' of "
       "type Prefab"},
      {"ZVAssetCatalog.LoadAssetSync('far/text')", "Sync LoadAsset failed to load in a sync way! far/text"},
  };
  for (auto& c : errors) EXPECT_EQ(Run(c.code), c.error) << c.code;

  // Release by object: the asset reads as none once the last load is given back.
  ASSERT_EQ(Run("t = ZVAssetCatalog.LoadAssetSync('fx/glow'); ZVAssetCatalog.Release(t)"), "");
  EXPECT_EQ(Run("return t.name"), "attempt to index name on a nil value") << "the released asset is still alive";
}

}  // namespace
}  // namespace content_test
