// GuiExtend's loading side over a real catalog: packages by address (once, and what fails), added
// asynchronously, the asynchronous load state of packages and of components through their direct
// dependencies, and how assets go back to the catalog.
#include "ui/GuiExtend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/Object.h"
#include "tests/ui/UiCatalogFixture.h"

namespace ui_test {
namespace {

using catalog::Catalog;
using testing::HasSubstr;
using ui::Package;

using GuiExtendTest = UiCatalogTest;

// Two keys are at work: packages are found again by the path text as the caller wrote it, while
// the catalog address is lower-cased. The log count tells a real load from a repeated lookup.
TEST_F(GuiExtendTest, ByAddressOnceUnderTheSamePath) {
  MakeCatalog({{"ui/main_desc", Text(Desc("m41n", "Main", Items("Badge")))}});
  ui::PackagePtr p = GuiExtend::AddPackageByAddr("Main");
  EXPECT_EQ(GuiExtend::AddPackageByAddr("Main"), p);
  EXPECT_EQ(log.Count("sync load suc ui/main_desc"), 1u);
  EXPECT_EQ(p->name(), "Main");
  EXPECT_EQ(Package::GetById("m41n"), p);

  // Another path text for the toolkit, the same catalog address.
  ui::PackagePtr lower = GuiExtend::AddPackageByAddr("main");
  // "Main" and "main" both lead to ui/main_desc, but the path "main" has no package yet. The
  // description is loaded a second time and a second package comes out, which raises the count
  // from 1 to 2.
  EXPECT_NE(lower, p);
  EXPECT_EQ(log.Count("sync load suc ui/main_desc"), 2u);

  EXPECT_EQ(Eval("GuiExtend.AddPackageByAddr('Main') == GuiExtend.AddPackageByAddr('Main')"), "true");
  EXPECT_EQ(Eval("GuiExtend.AddPackageByAddr('Main').id"), "m41n");
  // The two script lines name 'Main' three times and the count stays at 2, so they reuse the
  // package registered from C++.
  EXPECT_EQ(log.Count("sync load suc ui/main_desc"), 2u);

  EXPECT_EQ(Eval("GuiExtend.uiAddrPrefix"), "ui/");
  ASSERT_EQ(Run("GuiExtend.uiAddrPrefix = 'UI/Sub/'"), "");
  // The prefix is joined to the name before lower-casing, so "UI/Sub/" loses its capitals too.
  EXPECT_EQ(GuiExtend::UIAddress("Main_Atlas0"), "ui/sub/main_atlas0") << "the whole text lower-cased";
}

TEST_F(GuiExtendTest, FailedLoadsReachTheScriptAndAddNothing) {
  // This call has to come before MakeCatalog, since it checks the error raised while no catalog is
  // set up.
  EXPECT_EQ(Run("GuiExtend.AddPackageByAddr('Main')"), "Whoa there friend!  We haven't init'd yet!");
  MakeCatalog({{"ui/main_desc", Text(Desc("m41n", "Main", Items("Badge")))},
               {"ui/empty_desc", {{"type", "TextAsset"}, {"text", ""}}},
               {"ui/bad_desc", {{"type", "TextAsset"}, {"text", "{\"format\": 1}"}}},
               {"ui/sound_desc", Sound()}});
  // An absent address, an empty text and an asset of another type share one message. Text that
  // loads but is no package description gets the parser's own reason, and nil is refused as an
  // argument.
  const struct {
    const char* name;
    const char* error;
  } cases[] = {
      {"'Missing'", "package cannot be loaded: Missing"},
      {"'Empty'", "package cannot be loaded: Empty"},
      {"'Sound'", "package cannot be loaded: Sound"},
      {"'Bad'", "bad package description Bad: not a zvui-package file"},
      {"nil", "Value cannot be null. (Parameter 'name')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(Run(std::string("GuiExtend.AddPackageByAddr(") + c.name + ")"), HasSubstr(c.error));
  }
  // Checked after all the cases, so a package left behind by any one of them would show here.
  EXPECT_TRUE(Package::GetPackages().empty());
}

TEST_F(GuiExtendTest, AsyncAddsEveryTimeAndCallsBack) {
  MakeCatalog({{"ui/main_desc", Text(Desc("m41n", "Main", Items("Badge")))},
               {"ui/bad_desc", {{"type", "TextAsset"}, {"text", "[]"}}},
               {"ui/prefab_desc", {{"type", "Prefab"}, {"root", {{"name", "x"}}}}}});
  // The first callback raises an error on purpose: it has to end in the log and must not stop the
  // calls after it. Three calls then succeed for Main and three fail, for a missing address, a
  // description that is no object and an asset of another type.
  ASSERT_EQ(Run(R"(
    GuiExtend.AddPackageAsync('Main', function() error('callback fails') end)
    GuiExtend.AddPackageAsync('Main', nil)
    GuiExtend.AddPackageAsync('Main', function(p) got = p end)
    for _, name in ipairs({ 'Missing', 'Bad', 'Prefab' }) do
      GuiExtend.AddPackageAsync(name, function() called = name end)
    end
  )"),
            "");
  EXPECT_EQ(Eval("got.name"), "Main");
  // Three packages now share the name Main. The lookup by name gives the last one, which is the
  // one handed to the third callback.
  EXPECT_EQ(Eval("got == UiPackage.GetByName('Main')"), "true") << "the newest registration";
  // A failed load does not call back with nil; the callback is left out and the reason goes to the
  // log.
  EXPECT_EQ(Eval("called"), "nil");
  EXPECT_EQ(Package::GetPackages().size(), 3u) << "each call adds; failures add nothing";
  EXPECT_TRUE(log.Contains("GuiExtend: cannot load the package description ui/missing_desc"));
  EXPECT_TRUE(log.Contains("GuiExtend: cannot load the package description ui/prefab_desc"));
  EXPECT_TRUE(log.Contains("bad package description Bad: it must be a JSON object"));
  EXPECT_TRUE(log.Contains("GuiExtend: the callback of AddPackageAsync(Main) failed: "));
  EXPECT_THAT(Run("GuiExtend.AddPackageAsync('Main')"), HasSubstr("GuiExtend.AddPackageAsync"))
      << "the callback's place must be given, nil or a function";
}

// Base's atlas and sound come late; Mid depends on Base, Top on Mid.
class AsyncLoadTest : public GuiExtendTest {
 protected:
  // The first catalog argument holds content that is there at once, the second holds what arrives
  // some frames later. All four descriptions are in the first, so the packages can be registered
  // before any frame runs. The second dependency of Nameless has an id but no name, which the
  // misuse test needs.
  void SetUp() override {
    GuiExtendTest::SetUp();
    json fast = {{"ui/base_desc", Text(Desc("b", "Base", Items("BaseView")))},
                 {"ui/mid_desc", Text(Desc("m", "Mid", Items("MidView"), {Dep("Base")}))},
                 {"ui/top_desc", Text(Desc("t", "Top", Items("TopView"), {Dep("Mid")}))},
                 {"ui/nameless_desc", Text(Desc("n", "Nameless", Items("View"), {Dep("Base"), {{"id", "b"}}}))}};
    for (const char* p : {"mid", "top", "nameless"}) {
      fast[std::string("ui/") + p + "_atlas0"] = Texture();
      fast[std::string("ui/") + p + "_click"] = Sound();
    }
    MakeCatalog(fast, {{"ui/base_atlas0", Texture()}, {"ui/base_click", Sound()}});
    for (const char* name : {"Base", "Mid", "Top", "Nameless"}) GuiExtend::AddPackageAsync(name, nullptr);
    base = Package::GetByName("Base");
    ASSERT_NE(base, nullptr);
  }
  ui::Component* View(const char* pkg, const char* name) {
    return dynamic_cast<ui::Component*>(Package::CreateObject(pkg, name));
  }
  // The bound is inclusive, so this runs kSlowFrames + 1 frames.
  void FramesUntilArrived() {
    for (int i = 0; i <= kSlowFrames; ++i) Frame();
  }
  ui::PackagePtr base;
};

// The steps build on each other: nothing pending, then a sound alone, then the atlas, then
// everything arrived. The views of Mid and Top are made first, because the check on a component
// goes through the package it came from.
TEST_F(AsyncLoadTest, PendingAtlasesOfThePackageAndItsDirectDependencies) {
  ui::Component* mid = View("Mid", "MidView");
  ui::Component* top = View("Top", "TopView");
  ASSERT_TRUE(mid && top);
  ui::PackageItemPtr atlas = base->GetItemByName("atlas0"), click = base->GetItemByName("click");
  EXPECT_FALSE(atlas->inAsyncLoad) << "false by default";
  EXPECT_FALSE(GuiExtend::CheckInAsyncLoad(*base));
  EXPECT_NE(Package::GetByName("Mid")->GetItemByName("atlas0")->asset(), nullptr) << "local content: at once";

  // The sound is requested before the atlas so that it is pending alone; the check must stay
  // false, as it looks at atlases.
  base->GetItemAsset(click);
  EXPECT_TRUE(click->inAsyncLoad);
  EXPECT_FALSE(GuiExtend::CheckInAsyncLoad(*base)) << "a pending sound alone";
  EXPECT_FALSE(GuiExtend::CheckInAsyncLoad(*mid));

  ASSERT_NE(View("Base", "BaseView"), nullptr);  // its image asks for the atlas
  EXPECT_TRUE(atlas->inAsyncLoad);
  EXPECT_TRUE(GuiExtend::CheckInAsyncLoad(*base));
  EXPECT_TRUE(GuiExtend::CheckInAsyncLoad(*mid)) << "Mid depends on Base";
  // The chain is Top, Mid, Base. The check goes one step down from the component's package, so Top
  // sees Mid, whose atlas is already there, and does not reach Base.
  EXPECT_FALSE(GuiExtend::CheckInAsyncLoad(*top)) << "Base is a dependency of a dependency of Top";
  SetGlobal("mid", mid);
  EXPECT_EQ(Eval("GuiExtend.CheckInAsyncLoad(UiPackage.GetByName('Base'))"), "true");
  EXPECT_EQ(Eval("GuiExtend.CheckInAsyncLoad(mid)"), "true");
  EXPECT_EQ(Eval("UiPackage.GetByName('Base'):GetItemByName('atlas0').inAsyncLoad"), "true");

  FramesUntilArrived();
  // The arrival clears the flag and stores the asset, so a caller polling the check can go on once
  // it turns false.
  EXPECT_FALSE(atlas->inAsyncLoad);
  EXPECT_FALSE(click->inAsyncLoad);
  EXPECT_FALSE(GuiExtend::CheckInAsyncLoad(*mid));
  ASSERT_NE(atlas->asset(), nullptr);
  EXPECT_EQ(atlas->destroyMethod(), ui::DestroyMethod::Custom);
  EXPECT_NE(click->asset(), nullptr);

  // Scripts may set the flag too.
  ASSERT_EQ(Run("UiPackage.GetByName('Base'):GetItemByName('atlas0').inAsyncLoad = true"), "");
  // The texture is already loaded here, so a true result shows that the check reads the flag and
  // not the state of the asset.
  EXPECT_TRUE(GuiExtend::CheckInAsyncLoad(*mid));
}

// The cases fail at different depths: the number and type of the arguments, then null, then a
// component made without a package item, and last a dependency that cannot be looked up for want
// of a name.
TEST_F(AsyncLoadTest, MisuseFailsWithAnError) {
  SetGlobal("nameless", View("Nameless", "View"));
  SetGlobal("root", static_cast<ui::Component*>(ui::Root::inst()));
  const struct {
    const char* call;
    const char* error;
  } cases[] = {
      {"GuiExtend.CheckInAsyncLoad(nameless)", "a dependency of package Nameless has no \"name\""},
      {"GuiExtend.CheckInAsyncLoad(root)", "component UIRoot has no package item"},
      {"GuiExtend.CheckInAsyncLoad(3)", "invalid arguments to method: GuiExtend.CheckInAsyncLoad"},
      {"GuiExtend.CheckInAsyncLoad(root, root)", "invalid arguments to method: GuiExtend.CheckInAsyncLoad"},
      {"GuiExtend.CheckInAsyncLoad(nil)", "Value cannot be null. (Parameter 'component')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_THAT(Run(c.call), HasSubstr(c.error));
  }
}

TEST_F(AsyncLoadTest, AnAssetArrivingAfterItsPackageWentGoesBackToTheCatalog) {
  ASSERT_NE(View("Base", "BaseView"), nullptr);
  ui::PackageItemPtr atlas = base->GetItemByName("atlas0");
  ASSERT_TRUE(atlas->inAsyncLoad);
  // Counted while the atlas is still pending. The package is removed before the frames run, so a
  // late texture that stayed loaded would raise this number.
  const size_t loaded = Catalog::LoadedAssetCount();
  Package::RemovePackage("Base");
  FramesUntilArrived();
  EXPECT_FALSE(atlas->inAsyncLoad);
  // The item outlives the removal through the test's pointer. Its flag is cleared, but the late
  // asset is not stored in it.
  EXPECT_EQ(atlas->asset(), nullptr);
  EXPECT_EQ(Catalog::LoadedAssetCount(), loaded) << "the late texture was released, not kept by a removed package";
}

// Each asset the package fetched goes back to the catalog exactly once, however often InitGuiSetting
// ran: the test holds a load of its own, which must survive the unload, and be the last.
TEST_F(GuiExtendTest, UnloadReleasesEachAssetOnce) {
  MakeCatalog({{"ui/main_desc", Text(Desc("m41n", "Main", Items("Badge")))},
               {"ui/main_atlas0", Texture()},
               {"ui/main_click", Sound()}});
  ASSERT_EQ(Run("GuiExtend.InitGuiSetting() GuiExtend.InitGuiSetting()"), "");
  // One entry after two calls: a hook registered twice would give back the same texture twice.
  EXPECT_EQ(ui::CustomDestroy::textures.size(), 1u);
  ui::PackagePtr p = GuiExtend::AddPackageByAddr("Main");
  const char* addresses[] = {"ui/main_atlas0", "ui/main_click"};
  std::vector<catalog::Handle> own;
  // These loads come before the package's own, so during the test the two assets are held by both
  // sides. After the unload the test's reference must be the last one.
  for (const char* a : addresses) own.push_back(Catalog::LoadAssetAsync(catalog::Key::Text(a)));
  // Creating the view requests the atlas through its image. The sound is not needed for drawing,
  // so the next line requests it by hand.
  ASSERT_NE(Package::CreateObject("Main", "Badge"), nullptr);
  p->GetItemAsset(p->GetItemByName("click"));
  EXPECT_EQ(p->GetItemByName("atlas0")->asset(), own[0]->Result());
  EXPECT_EQ(p->GetItemByName("click")->asset(), own[1]->Result());

  p->UnloadAssets();
  for (size_t i = 0; i < own.size(); ++i) {
    SCOPED_TRACE(addresses[i]);
    // The two checks on the handle and the asset bound the count from both sides: one release too
    // many makes the handle invalid, one too few leaves the asset alive after the test's own
    // release.
    EXPECT_TRUE(own[i]->IsValid()) << "a second release took the test's own reference";
    // Taken before the release, because this reference turns empty when the object is destroyed
    // and so shows whether anything else still held it.
    engine::Ref<engine::Object> asset(own[i]->Result());
    ASSERT_TRUE(asset);
    Catalog::Release(own[i]);
    EXPECT_FALSE(asset) << "the package's reference was not given back";
  }
  EXPECT_FALSE(log.Contains("did not hand out"));
}

TEST_F(GuiExtendTest, ReleaseGuiAssetTakesAnyValue) {
  MakeCatalog({{"ui/main_atlas0", Texture()}});
  // The script's load holds the one reference to the texture, so a single release must unload it.
  // The nil and the number must not raise an error; the number is reported in the log.
  ASSERT_EQ(Run(R"(
    tex = ZVAssetCatalog.LoadAssetSync('ui/main_atlas0')
    GuiExtend.ReleaseGuiAsset(tex)
    GuiExtend.ReleaseGuiAsset(nil)
    GuiExtend.ReleaseGuiAsset(5)
  )"),
            "");
  EXPECT_EQ(Eval("tex"), "null") << "released to the catalog, which unloaded it";
  EXPECT_TRUE(log.Contains("GuiExtend.ReleaseGuiAsset: a number is no asset"));
  // Leaving the argument out differs from passing nil: it is refused as a wrong call.
  EXPECT_THAT(Run("GuiExtend.ReleaseGuiAsset()"), HasSubstr("GuiExtend.ReleaseGuiAsset"));
}

}  // namespace
}  // namespace ui_test
