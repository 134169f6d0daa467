// Packages: the registry (by path, id and name, newest first), descriptions that fail, the names the
// resource hooks are asked for, assets fetched and handed over, and how unloading gives them back.
#include "platform/ui/Package.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/ui/UiFixture.h"

namespace ui_test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using ui::DestroyMethod;
using ui::Package;

// Builds one sample package and drives the static package registry through both ways in. AddByPath
// uses the fixture's synchronous hook, which answers from `served` and marks each asset with
// `method`. AddFromBytes uses a hook that only queues items in `pending`, so the test hands assets
// over itself with SetItemAsset. Both hooks log to `requests`, which tests clear after adding a
// package to drop what the adding itself asked for. The fixture's TearDown empties the registry,
// so nothing carries over between tests.
json Resources() {
  return Desc("m41n", "Main",
              {Item("a0", "atlas0", "atlas", "atlas0.png"),
               {{"id", "i0"}, {"name", "star"}, {"kind", "image"}, {"atlas", "a0"}},
               {{"id", "i1"}, {"name", "loose"}, {"kind", "image"}},
               Item("s0", "click", "sound", "sfx/click.wav"), Item("m0", "config", "misc", "config"),
               Item("k0", "hero", "skeleton", "hero.skel"), Comp("c0", "Badge")});
}

using PackageTest = UiTest;

TEST_F(PackageTest, AddByPathReturnsTheOneAlreadyAdded) {
  ui::PackagePtr a = AddByPath("Main", Desc("m41n", "Main"));
  // The path text alone decides here: the second call hands back the same pointer without asking
  // its hook for the description again.
  EXPECT_EQ(Package::AddPackage("Main", Hook()), a);
  EXPECT_THAT(requests, ElementsAre(Request{"Main_desc", ".bytes", "TextAsset"})) << "read once";
  EXPECT_EQ(a->assetPath(), "Main");

  // Another path text is another package, even of the same id and name: the newest wins the look-ups.
  ui::PackagePtr b = AddByPath("main", Desc("m41n", "Main"));
  EXPECT_NE(a, b);
  EXPECT_EQ(Package::GetById("m41n"), b);
  EXPECT_EQ(Package::GetByName("Main"), b);
  EXPECT_EQ(Package::GetPackages().size(), 2u);

  // The older one lives until it is removed, and is found again once the newer one is gone.
  Package::RemovePackage("Main");
  // The name matched both packages and the newest, b, went. The pointer held here stays usable and
  // reports the removal.
  EXPECT_TRUE(b->removed());
  EXPECT_EQ(Package::GetByName("Main"), a);
  // The same call takes an id as well as a name. With nothing left to match, a look-up returns
  // null while a removal throws.
  Package::RemovePackage("m41n");
  EXPECT_EQ(Package::GetById("m41n"), nullptr);
  EXPECT_THROW(Package::RemovePackage("m41n"), ui::PackageError);
}

TEST_F(PackageTest, FailedDescriptionsAddNothing) {
  // Plain is an asset that is no text, Empty is a text without characters and Bad lacks its
  // closing brace. "Missing" is not served, so the hook returns null for it.
  served["Plain_desc"] = Plain("Plain_desc");
  served["Empty_desc"] = Text("Empty_desc", "");
  served["Bad_desc"] = Text("Bad_desc", "{\"format\": \"zvui-package\"");
  struct Case {
    const char* path;
    const char* error;
  };
  // The first three fail before there is any text to parse and share one message; only Bad gets as
  // far as the JSON parser.
  const Case cases[] = {
      {"Missing", "package cannot be loaded: Missing"},
      {"Plain", "package cannot be loaded: Plain"},
      {"Empty", "package cannot be loaded: Empty"},
      {"Bad", "bad package description Bad: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      Package::AddPackage(c.path, Hook());
      ADD_FAILURE() << "added";
    } catch (const ui::PackageError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.error));
    }
  }
  // An exception from the hook itself comes out of AddPackage as a std::runtime_error.
  EXPECT_THROW(Package::AddPackage("Throws",
                                   [](const std::string&, const std::string&, std::string_view,
                                      DestroyMethod&) -> engine::Object* { throw std::runtime_error("no catalog"); }),
               std::runtime_error);
  // This dumps to the text "null", which is valid JSON but no object, so it is refused after
  // parsing.
  EXPECT_THROW(AddFromBytes(json(nullptr), ""), ui::PackageError);
  // Empty bytes fail like an empty text asset, with the name prefix standing where the path would
  // be.
  EXPECT_THAT([] { Package::AddPackage("", "Pre", [](auto&&...) {}); },
              testing::ThrowsMessage<ui::PackageError>("package cannot be loaded: Pre"));
  // Checked once after all the failures: none of them may leave a half-made package behind.
  EXPECT_TRUE(Package::GetPackages().empty());
}

TEST_F(PackageTest, FromBytesEveryCallAddsAgain) {
  // Bytes carry no path to recognise a package by, so equal text still makes a second one.
  ui::PackagePtr a = AddFromBytes(Desc("p", "P"));
  ui::PackagePtr b = AddFromBytes(Desc("p", "P"));
  EXPECT_NE(a, b);
  EXPECT_EQ(Package::GetById("p"), b);
  EXPECT_EQ(a->assetPath(), "");
  EXPECT_EQ(a->assetNamePrefix(), "Bytes");
}

TEST_F(PackageTest, ResourceNamesFollowThePrefix) {
  ui::PackagePtr p = AddByPath("pkgs/Main", Resources());
  requests.clear();
  for (const char* item : {"atlas0", "star", "loose", "click", "config", "hero", "Badge"})
    p->GetItemAsset(p->GetItemByName(item));
  // Most names are the package path, "_" and the file without its extension, which is passed
  // apart: sfx/click.wav becomes "pkgs/Main_sfx/click" and ".wav". A skeleton differs: its whole
  // file name follows the package's directory, without the package name, and the extension is
  // passed as well.
  EXPECT_THAT(requests, ElementsAre(Request{"pkgs/Main_atlas0", ".png", "Texture2D"},
                                    Request{"pkgs/Main_atlas0", ".png", "Texture2D"},  // the star's atlas, again
                                    Request{"pkgs/Main_sfx/click", ".wav", "AudioClip"},
                                    Request{"pkgs/Main_config", "", "TextAsset"},
                                    Request{"pkgs/hero.skel", ".skel", "SkeletonDataAsset"}))
      << "nothing was served, so each need asks again; a loose image and a component ask nothing";
  // With no directory in the path, the skeleton's file name stands alone.
  ui::PackagePtr top = AddByPath("Top", Desc("t", "T", {Item("k", "hero", "skeleton", "hero.skel")}));
  requests.clear();
  top->GetItemAsset(top->GetItem("k"));
  EXPECT_THAT(requests, ElementsAre(Request{"hero.skel", ".skel", "SkeletonDataAsset"}));
}

TEST_F(PackageTest, AssetsFetchedOnceAndHandedOver) {
  engine::Object* tex = Plain("tex");
  served["Main_atlas0"] = tex;
  ui::PackagePtr sync = AddByPath("Main", Resources());
  requests.clear();
  // An image has no file of its own: its asset is the texture of its atlas. Asking for the star
  // therefore also fills atlas0, and the next line finds it stored.
  EXPECT_EQ(sync->GetItemAsset(sync->GetItemByName("star")), tex);
  EXPECT_EQ(sync->GetItemAsset(sync->GetItemByName("atlas0")), tex);
  EXPECT_EQ(requests.size(), 1u);

  ui::PackagePtr async = AddFromBytes(Resources(), "Pre");
  requests.clear();
  ui::PackageItemPtr atlas = async->GetItemByName("atlas0");
  EXPECT_EQ(async->GetItemAsset(atlas), nullptr);
  // The star leads to the same atlas, whose request is still open, so it gets null without a new
  // request.
  EXPECT_EQ(async->GetItemAsset(async->GetItemByName("star")), nullptr);
  EXPECT_THAT(requests, ElementsAre(Request{"Pre_atlas0", ".png", "Texture2D"})) << "no second fetch in flight";
  ASSERT_EQ(pending.size(), 1u);
  // The hook receives the atlas item even when an image needs it, so that is the item to hand
  // over.
  EXPECT_EQ(pending[0], atlas);
  EXPECT_TRUE(async->SetItemAsset(atlas, tex, DestroyMethod::None));
  EXPECT_EQ(async->GetItemAsset(atlas), tex);
  EXPECT_EQ(atlas->destroyMethod(), DestroyMethod::None);
  EXPECT_FALSE(atlas->inAsyncLoad) << "the toolkit leaves the flag to the loader";

  // Fetching a foreign item throws, whereas handing over an asset for one only returns false.
  EXPECT_THROW(sync->GetItemAsset(atlas), std::invalid_argument) << "an item of another package";
  EXPECT_FALSE(sync->SetItemAsset(atlas, tex, DestroyMethod::None));
}

TEST_F(PackageTest, UnloadGivesAssetsBackByTheirMethod) {
  std::vector<std::string> given;
  // These hooks refer to the local `given`. TearDown empties the registry before it clears the
  // hooks, so each package here must have given its assets back before the test ends.
  ui::CustomDestroy::textures = {[&](engine::Object* a) { given.push_back("tex1 " + a->GetName()); },
                                 [&](engine::Object* a) { given.push_back("tex2 " + a->GetName()); }};
  ui::CustomDestroy::sound = [&](engine::Object* a) { given.push_back("sound " + a->GetName()); };
  struct Case {
    const char* name;
    DestroyMethod method;
    bool alive;
    std::vector<std::string> given;
  };
  const Case cases[] = {
      {"destroy", DestroyMethod::Destroy, false, {}},
      {"unload", DestroyMethod::Unload, false, {}},
      {"none", DestroyMethod::None, true, {}},
      {"release temporary", DestroyMethod::ReleaseTemporary, false, {}},
      {"custom", DestroyMethod::Custom, true, {"tex1 tex", "tex2 tex", "sound clip"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    given.clear();
    // Fresh objects for each case, since several methods destroy the ones they are given.
    engine::Object* tex = Plain("tex");
    engine::Object* clip = Plain("clip");
    engine::Object* misc = Plain("misc");
    // Assigning the map also drops the previous case's description, which AddByPath then serves
    // again.
    served = {{"Main_atlas0", tex}, {"Main_sfx/click", clip}, {"Main_config", misc}};
    // The hook reads `method` at each call, so it has to be set before the assets are fetched.
    method = c.method;
    ui::PackagePtr p = AddByPath("Main", Resources());
    for (const char* item : {"atlas0", "click", "config"}) p->GetItemAsset(p->GetItemByName(item));
    p->UnloadAssets();
    EXPECT_EQ(tex->IsAlive(), c.alive);
    EXPECT_EQ(clip->IsAlive(), c.alive);
    EXPECT_TRUE(c.method == DestroyMethod::Custom ? misc->IsAlive() : misc->IsAlive() == c.alive)
        << "a misc asset has no custom hook: it is left to whoever handed it out";
    // The texture passes through both texture hooks, in list order, before the sound is given
    // back.
    EXPECT_EQ(given, c.given);
    // The item outlives its asset with an empty slot, which is why the removal below finds nothing
    // to give back.
    EXPECT_EQ(p->GetItemByName("atlas0")->asset(), nullptr);
    // Needed for the next case too: while "Main" is registered, adding that path would return this
    // package.
    Package::RemovePackage("Main");
    EXPECT_EQ(given, c.given) << "removing gives back nothing more";
  }
}

TEST_F(PackageTest, ARemovedPackageTakesAndFetchesNothing) {
  // Destroys whatever it is given, so `late` would die if the removed package took it and gave it
  // back.
  ui::CustomDestroy::textures = {[](engine::Object* a) { engine::Object::DestroyImmediate(a); }};
  ui::PackagePtr p = AddFromBytes(Resources());
  ui::PackageItemPtr atlas = p->GetItemByName("atlas0");
  // Leaves a fetch open, so the asset below arrives after its package has gone.
  p->GetItemAsset(atlas);
  Package::RemovePackage("Main");
  engine::Object* late = Plain("late");
  EXPECT_FALSE(p->SetItemAsset(atlas, late, DestroyMethod::Custom)) << "the caller keeps it";
  EXPECT_TRUE(late->IsAlive());
  EXPECT_EQ(atlas->asset(), nullptr);
  requests.clear();
  // The click was not requested before, so this null cannot come from a fetch still in flight.
  EXPECT_EQ(p->GetItemAsset(p->GetItemByName("click")), nullptr);
  EXPECT_TRUE(requests.empty());
}

TEST_F(PackageTest, AReplacedAssetIsGivenBack) {
  ui::PackagePtr p = AddFromBytes(Resources());
  ui::PackageItemPtr atlas = p->GetItemByName("atlas0");
  engine::Object* first = Plain("first");
  engine::Object* second = Plain("second");
  ASSERT_TRUE(p->SetItemAsset(atlas, first, DestroyMethod::Destroy));
  ASSERT_TRUE(p->SetItemAsset(atlas, first, DestroyMethod::Destroy));
  EXPECT_TRUE(first->IsAlive()) << "the same asset again is not given back";
  // The old asset goes by the method it came with, Destroy, and not by the None of its successor.
  ASSERT_TRUE(p->SetItemAsset(atlas, second, DestroyMethod::None));
  EXPECT_FALSE(first->IsAlive());
  EXPECT_EQ(atlas->asset(), second);
}

TEST_F(PackageTest, ItemUrls) {
  AddFromBytes(Resources());
  EXPECT_EQ(Package::GetItemURL("Main", "star"), "pkg://m41n/i0");
  EXPECT_EQ(Package::GetItemByURL("pkg://m41n/i0"), Package::GetById("m41n")->GetItem("i0"));
  // The last pair fails because "m41n" is an id, and this look-up takes the package by name only.
  for (auto [pkg, item] : {std::pair{"Main", "moon"}, {"Other", "star"}, {"m41n", "star"}})
    EXPECT_EQ(Package::GetItemURL(pkg, item), "") << pkg << " " << item;
  // A wrong scheme, a missing or empty item, an unknown package and an empty text all give null,
  // not an exception.
  for (const char* url : {"ui://m41n/i0", "pkg://m41n", "pkg://m41n/", "pkg://x/i0", ""})
    EXPECT_EQ(Package::GetItemByURL(url), nullptr) << url;
}

}  // namespace
}  // namespace ui_test
