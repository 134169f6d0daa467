// GuiPanel from an object template: the package arrives, its dependency is asked for and still loading
// when, 2 seconds of scaled time later, the component goes full screen under the UI root.
#include "ui/GuiPanel.h"

#include <gtest/gtest.h>

#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "tests/ui/UiCatalogFixture.h"

namespace ui_test {
namespace {

using ui::Package;

using GuiPanelTest = UiCatalogTest;

// Two bundles split the load: the panel's own description and atlas come from the fast one, while
// the dependency Late sits in the slow one. That lets the test separate the fixed two-second wait
// from any wait for dependencies.
TEST_F(GuiPanelTest, ShowsItsComponentTwoSecondsAfterTheDescriptionArrives) {
  // Must be set before MakeCatalog, which writes it into slow.bundle as delayFrames. At 0.25 s a
  // frame, 100 frames are 25 s, far beyond the 5 s limit of the loop below.
  slowFrames = 100;
  const json panel = {{"type", "Prefab"},
                      {"root",
                       {{"name", "Panel"},
                        {"components", {{{"type", "GuiPanel"}, {"fields", {{"package", "Panel"}, {"name", "Screen"}}}}}}}}};
  // The second dependency has an id but no name. It must be reported in the log and must not stop
  // the panel from showing.
  MakeCatalog({{"ui/panel_desc", Text(Desc("p", "Panel", Items("Screen"), {Dep("Late"), {{"id", "x"}}}))},
               {"ui/panel_atlas0", Texture()},
               {"prefabs/panel", panel}},
              {{"ui/late_desc", Text(Desc("l", "Late", Items("LateView")))}});
  // Differs from the component's own 200 x 100, so the size checks below can pass only if the view
  // was resized to the screen.
  engine::Screen::SetResolution(640, 480);
  engine::GameObject* go = content::ZVAssetCatalog::Instantiate(catalog::Key::Text("prefabs/panel"), nullptr, false);
  auto* gp = go->GetComponent<GuiPanel>();
  ASSERT_NE(gp, nullptr);
  EXPECT_EQ(gp->package, "Panel");
  EXPECT_EQ(gp->name, "Screen");

  Frame(0.25);  // Start: the description arrives within the call
  ASSERT_NE(Package::GetByName("Panel"), nullptr);
  EXPECT_TRUE(log.Contains("GuiPanel: a dependency of package Panel has no \"name\""));
  const double arrived = engine::Time::time();
  // Steps of 0.25 s add up without rounding error, so the view may appear from the eighth frame on
  // and no earlier. The 5 s bound ends the loop if it never appears.
  while (!gp->shown() && engine::Time::time() < arrived + 5) {
    Frame(0.25);
    if (!gp->shown()) {
      EXPECT_LT(engine::Time::time(), arrived + 2) << "not before 2 s";
    }
  }
  ui::Object* view = gp->shown();
  ASSERT_NE(view, nullptr);
  EXPECT_GE(engine::Time::time(), arrived + 2);
  EXPECT_EQ(Package::GetByName("Late"), nullptr) << "the dependency is not waited for";
  EXPECT_EQ(view->parent(), ui::Root::inst());
  EXPECT_EQ(view->GetName(), "Screen");
  EXPECT_EQ(view->width(), 640);
  EXPECT_EQ(view->height(), 480);
  EXPECT_EQ(view->x(), 0);
  EXPECT_EQ(view->y(), 0);
  // The resolution is static state and would otherwise carry over into later tests.
  engine::Screen::ResetResolution();

  // 110 frames exceed the 100-frame delay on their own; the loop stops early once Late is
  // registered.
  for (int i = 0; i < 110 && !Package::GetByName("Late"); ++i) Frame(0.25);
  EXPECT_NE(Package::GetByName("Late"), nullptr) << "it was asked for, with no callback";
}

TEST_F(GuiPanelTest, AMissingComponentShowsNothing) {
  MakeCatalog({{"ui/panel_desc", Text(Desc("p", "Panel", Items("Screen")))}});
  auto* gp = engine::GameObject::Create("panel")->AddComponent<GuiPanel>([](GuiPanel& p) {
    p.package = "Panel";
    p.name = "Nope";
  });
  // Twelve frames of 0.25 s make 3 s, past the two-second wait, so an empty result means the
  // component was looked up and not found rather than still pending.
  for (int i = 0; i < 12; ++i) Frame(0.25);
  EXPECT_EQ(gp->shown(), nullptr);
  EXPECT_TRUE(log.Contains("ui: package Panel has no component Nope"));
  EXPECT_EQ(ui::Root::inst()->numChildren(), 0);
}

}  // namespace
}  // namespace ui_test
