// GuiExtend's view side: root views, child order, centring and snapping scrolled children, staggered list
// tweens, fixed list widths, line meshes, copying visible state between trees (and refusing trees of
// another shape before anything changes), moves along a curve, 3D loaders, and the script surface.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Resource.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Display.h"
#include "platform/ui/Package.h"
#include "tests/platform/ui/UiObjects.h"
#include "tests/support/ComponentFixture.h"
#include "ui/GuiExtend.h"

namespace {

using engine::Resources;
using testing::HasSubstr;

using ui_test::Make;

class GuiExtendViewTest : public testing_support::ComponentTest {
 protected:
  // The touch target and the registered packages are reached through shared objects, not through
  // the fixture, so they are cleared here to keep one test from seeing those of another. The base
  // fixture tears down last.
  void TearDown() override {
    ui::Root::inst()->SetTouchTarget(nullptr);
    ui::Package::RemoveAllPackages();
    ComponentTest::TearDown();
  }

  // A scrolled list `w` x `h` with `n` items of 100 x 100 in a row (or a column).
  ui::List* Row(int n, float w = 300, float h = 100, bool column = false) {
    auto* list = Make<ui::List>("list", nullptr, 0, 0, w, h);
    for (int i = 0; i < n; ++i) {
      const float at = 100.0f * static_cast<float>(i);
      // Item i starts at 100 * i. Six items in a view of 300 therefore give content of 600 and
      // scroll positions from 0 to 300, the numbers the tests below rely on.
      Make("item" + std::to_string(i), list, column ? 0 : at, column ? at : 0, 100, 100);
    }
    list->EnableScrolling();
    return list;
  }
};

// The climb starts at the object's parent and stops below the root or at an ancestor without a
// parent. From button it passes panel and ends at screen. From screen the parent is the root
// itself, so the root is the answer.
TEST_F(GuiExtendViewTest, RootViewsAndTheTouchView) {
  ui::Root* root = ui::Root::inst();
  auto* screen = Make<ui::Component>("screen", root);
  auto* panel = Make<ui::Component>("panel", screen);
  ui::Object* button = Make("button", panel);
  auto* loose = Make<ui::Component>("loose");
  ui::Object* inLoose = Make("inLoose", Make<ui::Component>("mid", loose));
  const struct {
    const char* name;
    ui::Object* obj;
    ui::Object* view;
  } cases[] = {{"deep", button, screen}, {"grandchild", panel, screen}, {"child of the root: the root", screen, root},
               {"outside the root: the top ancestor", inLoose, loose}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GuiExtend::GetRootView(c.obj), c.view);
  }
  EXPECT_EQ(GuiExtend::GetIndex(panel), 0);
  // An object without a parent has neither a root view nor an index, and both calls throw instead
  // of returning null or -1.
  EXPECT_THROW(GuiExtend::GetRootView(loose), std::invalid_argument);
  EXPECT_THROW(GuiExtend::GetIndex(loose), std::invalid_argument);

  EXPECT_EQ(GuiExtend::GetTouchView(), nullptr);
  // The touch view is the root view of the touched object, so touching button gives screen.
  // Without a target the answer above is null.
  root->SetTouchTarget(button);
  EXPECT_EQ(GuiExtend::GetTouchView(), screen);
  SetGlobalObject("button", button);
  EXPECT_EQ(Eval("GuiExtend.GetTouchView().name"), "screen");
  EXPECT_EQ(Eval("button:GetRootView().name"), "screen");
  EXPECT_EQ(Eval("button:GetIndex()"), "0");
}

// The swap takes two children and makes sure that the second ends up in front of the first; it
// does nothing if that holds already. A higher index is further in front.
TEST_F(GuiExtendViewTest, ChildOrder) {
  auto* box = Make<ui::Component>("box");
  ui::Object* a = Make("a", box);
  ui::Object* b = Make("b", box);
  ui::Object* c = Make("c", box);
  SetGlobalObject("box", box);
  SetGlobalObject("a", a);
  SetGlobalObject("c", c);
  ASSERT_EQ(Run("GuiExtend.SwapChildForOrder(box, a, c)"), "") << "c is in front already";
  EXPECT_EQ(box->GetChildIndex(c), 2);
  // The order is a, b, c. Asking for a in front of c exchanges their places and leaves b alone,
  // giving c, b, a.
  ASSERT_EQ(Run("box:SwapChildForOrder(c, a)"), "");
  EXPECT_EQ(box->GetChildIndex(a), 2);
  EXPECT_EQ(box->GetChildIndex(c), 0);
  // Unlike the swap, this shifts the others down: c, b, a becomes b, a, c, so b drops to index 0.
  ASSERT_EQ(Run("GuiExtend.MoveToFront(c)"), "");
  EXPECT_EQ(box->GetChildIndex(c), 2);
  EXPECT_EQ(box->GetChildIndex(b), 0);
  EXPECT_THAT(Run("GuiExtend.MoveToFront(box)"), HasSubstr("GuiExtend.MoveToFront: box has no parent"));
}

// The child whose middle lies nearest to the middle of the view wins. At position 130 the view's
// middle is 130 + 150 = 280; child 2 has its middle at 250 and child 3 at 350, so 2 is chosen. At
// 50 the middle is 200, equally far from 150 and 250, and the lower index wins.
TEST_F(GuiExtendViewTest, CentreChild) {
  const struct {
    const char* name;
    int items;
    bool column;
    float pos;
    int index;
  } cases[] = {
      {"the middle one at 0", 6, false, 0, 1},
      {"a tie goes to the lower index", 6, false, 50, 1},
      {"further on", 6, false, 130, 2},
      {"vertical", 6, true, 130, 2},
      {"no children", 0, false, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui::List* list = c.column ? Row(c.items, 100, 300, true) : Row(c.items);
    if (c.column)
      list->scrollPane()->SetPosY(c.pos, false);
    else
      list->scrollPane()->SetPosX(c.pos, false);
    EXPECT_EQ(GuiExtend::GetCenterChildIndex(*list), c.index);
  }
  // Children out of view count for nothing, even when nothing else is there.
  auto* far = Make<ui::List>("far", nullptr, 0, 0, 300, 100);
  // The view covers 0 to 300 and both children start beyond it, so neither is a candidate although
  // one of them is nearest.
  Make("x", far, 400, 0, 100, 100);
  Make("y", far, 500, 0, 100, 100);
  far->EnableScrolling();
  EXPECT_EQ(GuiExtend::GetCenterChildIndex(*far), -1);

  auto* plain = Make<ui::Component>("plain");
  // Without a scroll pane there is no view to measure against, so the call throws; -1 is kept for
  // a pane with no child in view.
  EXPECT_THROW(GuiExtend::GetCenterChildIndex(*plain), std::invalid_argument);
  SetGlobalObject("far", far);
  EXPECT_EQ(Eval("far:GetCenterChildIndex()"), "-1");
}

TEST_F(GuiExtendViewTest, SnapAfterTheTouchEndsWithoutAnimation) {
  ui::List* list = Row(6);
  ui::ScrollPane* pane = list->scrollPane();
  SetGlobalObject("list", list);
  // This call just adds a listener. The position changes when the touch ends, which the test
  // brings about by calling the event by hand.
  ASSERT_EQ(Run("list:SnapToCenter()"), "");
  list->onTouchEnd()->Call();
  EXPECT_EQ(pane->posX(), 0) << "100 + 50 - 150";
  pane->SetPosX(130, false);
  list->onTouchEnd()->Call();
  // At 130 child 2 is nearest to the middle. Its middle is 250, so the new position is 250 - 150 =
  // 100, and no frame has to pass.
  EXPECT_EQ(pane->posX(), 100) << "child 2 centred at once";

  ASSERT_EQ(Run("list:SnapToCenter()"), "");
  EXPECT_EQ(list->onTouchEnd()->count(), 2) << "each call adds a listener";
  auto* plain = Make<ui::Component>("plain");
  // A component without a scroll pane gets no listener and no error, unlike GetCenterChildIndex,
  // which throws.
  GuiExtend::SnapToCenter(*plain);
  EXPECT_EQ(plain->onTouchEnd()->count(), 0);
}

// The target is the child's middle less half the view, kept between 0 and 300. Child 3 gives 350 -
// 150 = 200, child 0 gives 50 - 150 = -100 and ends at 0, child 5 gives 550 - 150 = 400 and ends
// at 300.
TEST_F(GuiExtendViewTest, ScrollToCenterStopsAtBothEnds) {
  ui::List* list = Row(6);
  ui::ScrollPane* pane = list->scrollPane();
  const struct {
    const char* name;
    int child;
    float x;
  } cases[] = {{"first: clamped at 0", 0, 0}, {"middle", 3, 200}, {"last: clamped at the end", 5, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GuiExtend::ScrollToCenter(pane, list->GetChildAt(c.child), false);
    EXPECT_EQ(pane->posX(), c.x);
  }
  // A child of a nested component: its position in the owner's space counts.
  auto* group = Make<ui::Component>("group", list, 100, 0, 200, 100);
  ui::Object* inner = Make("inner", group, 100, 0, 100, 100);
  // Inner lies at 100 in a group that lies at 100, so its middle is 250 in the list and the target
  // is 100. Its own x alone would give 0.
  GuiExtend::ScrollToCenter(pane, inner, false);
  EXPECT_EQ(pane->posX(), 100);

  SetGlobalObject("pane", pane);
  SetGlobalObject("first", list->GetChildAt(0));
  ASSERT_EQ(Run("pane:ScrollToCenter(first, true)"), "");
  EXPECT_EQ(pane->posX(), 100) << "animated: not yet";
  // The pane starts at 100 from the step before, and ten frames of 0.05 s give the animation half
  // a second to reach 0.
  for (int i = 0; i < 10; ++i) Frame(0.05);
  EXPECT_EQ(pane->posX(), 0);
}

// The number of columns is (width + gap) / (item + gap) rounded down, but at least 1. The list
// then gets the width of those columns, the gaps between them and the allowance. For 530 that is
// 540 / 110, so 4 columns and 4 * 110 - 10 = 430. For 540 it is 550 / 110 = 5 exactly, and the
// width stays.
TEST_F(GuiExtendViewTest, FixedWidthInWholeColumns) {
  const struct {
    const char* name;
    float width, item;
    int gap, allowance;
    float result;
  } cases[] = {{"four columns", 530, 100, 10, 0, 430}, {"with an allowance", 530, 100, 10, 16, 446},
               {"exactly five", 540, 100, 10, 0, 540}, {"narrower than one item: one column", 50, 100, 10, 8, 108}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* list = Make<ui::List>("list", nullptr, 0, 0, c.width, 100);
    list->SetItemSize({c.item, 100});
    list->SetColumnGap(c.gap);
    GuiExtend::GListFixedWidth(list, c.allowance);
    EXPECT_EQ(list->width(), c.result);
  }
  // Both rounds make item plus gap 0, once as 0 + 0 and once as 100 - 100. No column count can be
  // worked out from that, so the call throws before it touches the width.
  for (int gap : {0, -100}) {
    auto* list = Make<ui::List>("bad", nullptr, 0, 0, 530, 100);
    list->SetItemSize({gap == 0 ? 0.0f : 100.0f, 100});
    list->SetColumnGap(gap);
    EXPECT_THROW(GuiExtend::GListFixedWidth(list, 0), std::invalid_argument);
    EXPECT_EQ(list->width(), 530) << "unchanged";
  }
  auto* list = Make<ui::List>("scripted", nullptr, 0, 0, 530, 100);
  list->SetItemSize({100, 100});
  list->SetColumnGap(10);
  SetGlobalObject("list", list);
  // The script may leave the allowance out, which then counts as 0 and gives 430 again.
  ASSERT_EQ(Run("list:GListFixedWidth()"), "");
  EXPECT_EQ(list->width(), 430);
}

// By default child i starts after 0.2 * i seconds and fades in over 0.2 s. The list is scrolled
// away first, to show that the call brings it back to the start.
TEST_F(GuiExtendViewTest, StaggeredAlphaFromTheFirstItem) {
  ui::List* list = Row(4);
  list->scrollPane()->SetPosX(100, false);
  SetGlobalObject("list", list);
  ASSERT_EQ(Run("GuiExtend.GListTweenAlpha(list)"), "");
  EXPECT_EQ(list->scrollPane()->posX(), 0) << "at the first item, without animation";
  ui::Object* third = list->GetChildAt(3);
  EXPECT_EQ(third->alpha(), 0);
  // 0.05 s frames: child 3 starts after 0.6 s and is opaque at 0.8 s.
  for (int i = 0; i < 11; ++i) Frame(0.05);
  EXPECT_EQ(third->alpha(), 0) << "0.55 s";
  EXPECT_EQ(list->GetChildAt(0)->alpha(), 1) << "child 0 is done at 0.2 s";
  for (int i = 0; i < 3; ++i) Frame(0.05);
  EXPECT_GT(third->alpha(), 0) << "0.7 s";
  EXPECT_LT(third->alpha(), 1);
  for (int i = 0; i < 3; ++i) Frame(0.05);
  EXPECT_EQ(third->alpha(), 1) << "0.85 s";
}

TEST_F(GuiExtendViewTest, StaggeredTransitionsAndChildrenThatAreNoComponents) {
  auto* list = Make<ui::List>("list", nullptr, 0, 0, 300, 100);
  for (int i = 0; i < 3; ++i) {
    auto* c = Make<ui::Component>("item", list, 100.0f * static_cast<float>(i), 0, 100, 100);
    // Child 1 gets no transition. It stays visible but still takes up its place in the sequence:
    // child 2 is due at 2 * 0.25 = 0.5 s, not at 0.25 s.
    if (i != 1) c->AddTransition(0.3);
  }
  list->EnableScrolling();
  SetGlobalObject("list", list);
  ASSERT_EQ(Run("list:GListTweenTrans(0.25)"), "");
  auto* c0 = static_cast<ui::Component*>(list->GetChildAt(0));
  auto* c1 = static_cast<ui::Component*>(list->GetChildAt(1));
  auto* c2 = static_cast<ui::Component*>(list->GetChildAt(2));
  EXPECT_FALSE(c2->visible());
  EXPECT_TRUE(c1->visible()) << "no transition: left as it is";
  // The transition is started by the call itself with its delay, so it counts as played while the
  // child is still hidden.
  EXPECT_EQ(c2->GetTransitionAt(0)->plays(), 1);
  Frame(0.05);
  EXPECT_TRUE(c0->visible()) << "child 0 starts at once";
  for (int i = 0; i < 8; ++i) Frame(0.05);
  EXPECT_FALSE(c2->visible()) << "0.45 s";
  // Nine frames of 0.05 s make 0.45 s; this longer one steps over the 0.5 s mark.
  Frame(0.1);
  EXPECT_TRUE(c2->visible()) << "0.55 s";

  // A child that is no component: refused before anything is hidden or scrolled.
  auto* mixed = Row(2);
  auto* first = static_cast<ui::Component*>(nullptr);
  // Row makes plain objects. The first is replaced by a component with a transition and moved to
  // index 0, so the unsuitable child comes second and a check made child by child would already
  // have hidden the first.
  mixed->RemoveChild(mixed->GetChildAt(0), true);
  first = Make<ui::Component>("first", nullptr, 0, 0, 100, 100);
  first->AddTransition(0.3);
  mixed->AddChild(first);
  mixed->SetChildIndex(first, 0);
  // Two items of 100 would not fill the view of 300. This child stretches the content to 600, so
  // that position 200 can be reached and a wrong scroll back would be seen.
  Make("wide", mixed, 300, 0, 300, 100);
  mixed->scrollPane()->SetPosX(200, false);
  SetGlobalObject("mixed", mixed);
  EXPECT_THAT(Run("GuiExtend.GListTweenTrans(mixed)"), HasSubstr("child 1 of list is not a component"));
  EXPECT_TRUE(first->visible());
  EXPECT_EQ(first->GetTransitionAt(0)->plays(), 0);
  EXPECT_EQ(mixed->scrollPane()->posX(), 200);
}

// A dump of what CopyFrom copies, to see that a refused copy changed nothing.
std::string State(const ui::Object* o) {
  std::string s = o->GetName() + "(";
  if (auto* b = dynamic_cast<const ui::Button*>(o)) s += b->icon + "," + b->title;
  if (auto* l = dynamic_cast<const ui::Label*>(o)) s += l->icon + "," + l->title;
  if (auto* t = dynamic_cast<const ui::TextField*>(o)) s += t->text;
  if (auto* l = dynamic_cast<const ui::Loader*>(o)) s += l->url;
  if (auto* c = dynamic_cast<const ui::Component*>(o)) {
    for (int i = 0; i < c->numControllers(); ++i) s += "#" + std::to_string(c->GetControllerAt(i)->selectedIndex());
    for (int i = 0; i < c->numChildren(); ++i) s += " " + State(c->GetChildAt(i));
  }
  return s + ")";
}

// A card: a button, a label, a text, a loader and a group holding a text; one controller.
ui::Component* Card(const std::string& tag) {
  // The order of the children matters: the tests reach the group as child 4. Texts built from the
  // tag keep two cards different in the fields that are filled in.
  auto* card = Make<ui::Component>("card");
  auto* button = Make<ui::Button>("button", card);
  button->icon = tag + "-icon";
  button->title = tag + "-title";
  auto* label = Make<ui::Label>("label", card);
  label->title = tag + "-label";
  Make<ui::TextField>("text", card)->text = tag + "-text";
  Make<ui::Loader>("loader", card)->url = "pkg://" + tag;
  auto* group = Make<ui::Component>("group", card);
  Make<ui::TextField>("deep", group)->text = tag + "-deep";
  // Index 2 for "src" and 0 otherwise, so a copy that left out the controllers would show.
  card->AddController()->SetSelectedIndex(tag == "src" ? 2 : 0);
  return card;
}

TEST_F(GuiExtendViewTest, CopyFromMatchingTrees) {
  ui::Component* src = Card("src");
  ui::Component* dest = Card("dest");
  SetGlobalObject("src", src);
  SetGlobalObject("dest", dest);
  ASSERT_EQ(Run("dest:CopyFrom(src)"), "");
  EXPECT_EQ(State(dest), State(src));
}

// Each case spoils a fresh source in one way, and the copy must be refused with the place of the
// difference. The place is a path of child indexes: "card/4/0" is child 0 of child 4. In the
// counts the destination comes first.
TEST_F(GuiExtendViewTest, CopyFromATreeOfAnotherShapeChangesNothing) {
  const struct {
    const char* name;
    void (*spoil)(ui::Component* src);
    const char* error;
  } cases[] = {
      {"a deep child more",
       [](ui::Component* s) { Make<ui::TextField>("extra", static_cast<ui::Component*>(s->GetChildAt(4))); },
       "card/4: 1 children against 2"},
      {"a deep kind differs",
       [](ui::Component* s) {
         auto* group = static_cast<ui::Component*>(s->GetChildAt(4));
         group->RemoveChild(group->GetChildAt(0), true);
         // The new child has the same name and place as the removed one, so the counts match and
         // the kind alone differs.
         Make<ui::Loader>("deep", group);
       },
       "card/4/0: deep is not of the kind of deep"},
      {"a controller more", [](ui::Component* s) { s->AddController(); }, "card: 1 controllers against 2"},
      {"a component against an object",
       [](ui::Component* s) {
         s->RemoveChild(s->GetChildAt(4), true);
         // Added last, the plain object takes index 4 again, so the two cards still have five
         // children and the comparison gets as far as the kinds.
         Make("group", s);
       },
       "only one of group and group is a component"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui::Component* src = Card("src");
    c.spoil(src);
    ui::Component* dest = Card("dest");
    const std::string before = State(dest);
    try {
      GuiExtend::CopyFrom(dest, src);
      ADD_FAILURE() << "copied";
    } catch (const std::invalid_argument& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.error));
    }
    // The differences lie in the group or in the controllers, while button, label, text and loader
    // match. A copy that compared as it went could have changed those already; equal dumps show
    // that the whole tree is compared first.
    EXPECT_EQ(State(dest), before);
  }
}

TEST_F(GuiExtendViewTest, CopyPackageItemMakesAFreshCopy) {
  const nlohmann::json desc = {
      {"format", "zvui-package"}, {"version", 1}, {"id", "p"}, {"name", "P"},
      {"items",
       {{{"id", "c0"}, {"name", "Card"}, {"kind", "component"}, {"width", 80}, {"height", 40},
         {"children", {{{"type", "button"}, {"name", "ok"}}, {{"type", "text"}, {"name", "caption"}}}}}}}};
  ui::PackagePtr p = ui::Package::AddPackage(desc.dump(), "P", [](auto&&...) {});
  auto* card = static_cast<ui::Component*>(p->CreateObject("Card"));
  static_cast<ui::Button*>(card->GetChildAt(0))->title = "OK";
  static_cast<ui::TextField*>(card->GetChildAt(1))->text = "hello";
  SetGlobalObject("card", card);
  // The copy is made anew from the package item, which has no title or caption, and then takes
  // over the state of the card. That is why the values set by hand must turn up in it.
  ASSERT_EQ(Run("copy = card:CopyPackageItem()"), "");
  EXPECT_EQ(Eval("copy ~= card"), "true");
  EXPECT_EQ(Eval("copy:GetChildAt(0).title .. ' ' .. copy:GetChildAt(1).text"), "OK hello");

  // A source that no longer has its item's shape: the copy is refused and not left behind.
  Make("extra", card);
  // Counted after the extra child is added, so the refused copy is the one thing that could change
  // the number. The new object has two children against three and must be destroyed before the
  // error gets out.
  const size_t live = Resources::LiveCount<ui::Object>();
  EXPECT_THAT(Run("GuiExtend.CopyPackageItem(card)"), HasSubstr("2 children against 3"));
  EXPECT_EQ(Resources::LiveCount<ui::Object>(), live);
  auto* bare = Make<ui::Component>("bare");
  // An object made by hand has no package item to create a second one from.
  EXPECT_THROW(GuiExtend::CopyPackageItem(*bare), std::invalid_argument);
}

TEST_F(GuiExtendViewTest, LineMeshAndFill) {
  auto* image = Make<ui::Image>("line", nullptr, 0, 0, 50, 6);
  auto& display = static_cast<ui::ImageDisplay&>(*image->displayObject());
  SetGlobalObject("image", image);
  EXPECT_THAT(Run("image:ImageLineMesh({ { x = 1, y = 2 } })"), HasSubstr("a line needs two positions, got 1"));
  // The number of positions is checked before a mesh is created, so a refused call leaves the
  // image as it was.
  EXPECT_EQ(display.graphics().lineMesh(), nullptr) << "no mesh made";
  ASSERT_EQ(Run("GuiExtend.ImageLineMesh(image, { { x = 1, y = 2 }, { x = 30, y = 4 }, { x = 99, y = 99 } })"), "");
  const ui::LineMesh* mesh = display.graphics().lineMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(mesh->roundEdge);
  EXPECT_EQ(mesh->lineWidth, 6);
  // Three positions were passed and two are used: the third is ignored. The line width of 6 is the
  // height of the image, and z is filled in as 0.
  EXPECT_EQ(mesh->path, (std::vector<engine::Vector3>{{1, 2, 0}, {30, 4, 0}}));
  EXPECT_EQ(display.graphics().rebuilds(), 1);

  image->SetFillAmount(0);
  // The arguments are the amount and then the seconds. After 5 frames, 0.25 s, the fill is on its
  // way; after 11 frames, 0.55 s, it must be exactly at its target.
  ASSERT_EQ(Run("image:TweenFillAmount(0.8, 0.5)"), "");
  for (int i = 0; i < 5; ++i) Frame(0.05);
  EXPECT_GT(image->fillAmount(), 0);
  EXPECT_LT(image->fillAmount(), 0.8f);
  for (int i = 0; i < 6; ++i) Frame(0.05);
  EXPECT_EQ(image->fillAmount(), 0.8f);
}

// The curve has to run through the first point, not just bend towards it. Used as the control
// point of a quadratic curve, (50, 0) would be passed at (37.5, 12.5), almost 18 away, and the
// limit of 3 would fail.
TEST_F(GuiExtendViewTest, BezierMovePassesTheViaPoint) {
  ui::Object* o = Make("o", nullptr, 0, 0, 10, 10);
  SetGlobalObject("o", o);
  ASSERT_EQ(Run("t = o:TweenBezier({ x = 50, y = 0 }, { x = 50, y = 50 }, 1)"), "");
  EXPECT_EQ(Eval("t:IsActive()"), "true");
  float nearest = 1e9f;
  // 25 frames of 0.05 s make 1.25 s, enough for the move of 1 s to finish, so the end point can be
  // compared exactly.
  for (int i = 0; i < 25; ++i) {
    Frame(0.05);
    nearest = std::min(nearest, std::hypot(o->x() - 50, o->y()));
  }
  EXPECT_LT(nearest, 3);
  EXPECT_EQ(o->x(), 50);
  EXPECT_EQ(o->y(), 50);
}

TEST_F(GuiExtendViewTest, Loaders3D) {
  auto* loader = Make<ui::Loader3D>("loader", nullptr, 0, 0, 120.7f, 80.2f);
  engine::GameObject* model = engine::GameObject::Create("model");
  SetGlobalObject("loader", loader);
  SetGlobalObject("model", model);
  ASSERT_EQ(Run("loader:SetWrapTarget(model)"), "");
  EXPECT_EQ(loader->wrapTarget(), model);
  EXPECT_FALSE(loader->cloneTarget());
  // The wrapped size is that of the loader cut to whole numbers: 120.7 becomes 120 and 80.2
  // becomes 80.
  EXPECT_EQ(loader->wrapWidth(), 120);
  EXPECT_EQ(loader->wrapHeight(), 80);

  // For a skeleton the size comes from its data and not from the loader, so 40.5 is cut to 40. The
  // anchor is the offset plus the uncut size: -10 + 40.5 = 30.5 and -5 + 30 = 25.
  auto* asset = Resources::Create<skeleton::SkeletonDataAsset>(skeleton::SkeletonData{-10, -5, 40.5f, 30, {}});
  GuiExtend::SetSkeletonAnimation(loader, asset, true);
  EXPECT_EQ(loader->skeleton(), asset);
  EXPECT_EQ(loader->wrapWidth(), 40);
  EXPECT_EQ(loader->wrapHeight(), 30);
  EXPECT_EQ(loader->skeletonAnchor(), (engine::Vector2{30.5f, 25}));
  EXPECT_TRUE(loader->cloneMaterial());
  auto* empty = Resources::Create<skeleton::SkeletonDataAsset>();
  // An asset without skeleton data is refused before the loader is changed, so it keeps the
  // earlier skeleton.
  EXPECT_THROW(GuiExtend::SetSkeletonAnimation(loader, empty, false), std::invalid_argument);
  EXPECT_EQ(loader->skeleton(), asset);
}

TEST_F(GuiExtendViewTest, EveryOtherArgumentCountIsRefusedByName) {
  ui::List* list = Row(2);
  SetGlobalObject("list", list);
  // Pairs of a call and the method name its error must carry. The list is passed even where a
  // method works on another kind of object, since the wrong number of arguments is enough for the
  // refusal. A nil that is written out counts as an argument.
  const char* calls[][2] = {
      {"GetIndex()", "GetIndex"},
      {"GetRootView(list, list)", "GetRootView"},
      {"GetTouchView(list)", "GetTouchView"},
      {"SwapChildForOrder(list, list)", "SwapChildForOrder"},
      {"MoveToFront()", "MoveToFront"},
      {"SetWrapTarget(list)", "SetWrapTarget"},
      {"ScrollToCenter(list.scrollPane)", "ScrollToCenter"},
      {"GListTweenAlpha(list, 0.1, 0.1, 0.1)", "GListTweenAlpha"},
      {"GListTweenTrans()", "GListTweenTrans"},
      {"GListFixedWidth(list, 1, 2)", "GListFixedWidth"},
      {"TweenFillAmount(list, 1)", "TweenFillAmount"},
      {"ImageLineMesh(list)", "ImageLineMesh"},
      {"CopyPackageItem()", "CopyPackageItem"},
      {"CopyFrom(list)", "CopyFrom"},
      {"TweenBezier(list, {x = 1, y = 1}, {x = 1, y = 1})", "TweenBezier"},
      {"SetSkeletonAnimation(list, nil)", "SetSkeletonAnimation"},
  };
  for (const auto& c : calls) {
    SCOPED_TRACE(c[0]);
    EXPECT_THAT(Run(std::string("GuiExtend.") + c[0]),
                HasSubstr(std::string("invalid arguments to method: GuiExtend.") + c[1]));
  }
}

}  // namespace
