// The toolkit's view side: child order, spaces of objects and display objects, scroll panes clamped to
// their range, lists, transitions and object tweens on the tween layer, graphs, texture regions.
#include "platform/ui/Controls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/ComponentKinds.h"
#include "platform/render/Texture.h"
#include "platform/ui/Display.h"
#include "tests/platform/ui/UiFixture.h"

namespace ui_test {
namespace {

using engine::Rect;
using engine::Resources;
using engine::Vector2;
using testing::HasSubstr;

// Joins the child names with single spaces in child order, so one string comparison checks a whole
// order: children a, b and c give "a b c", and no children give an empty string.
std::string Names(const ui::Component& c) {
  std::string s;
  for (int i = 0; i < c.numChildren(); ++i) s += (i ? " " : "") + c.GetChildAt(i)->GetName();
  return s;
}

using ControlsTest = UiTest;

TEST_F(ControlsTest, ChildOrder) {
  auto* box = Make<ui::Component>("box");
  ui::Object* a = Make("a", box);
  ui::Object* b = Make("b", box);
  ui::Object* c = Make("c", box);
  // The cases share one box, so a case starts from the order the one before it left: "a b c", then
  // "b c a", "c a b", "b c a". Moving or dropping a case changes what the later ones must expect.
  const struct {
    const char* name;
    ui::Object* child;
    int index;
    const char* order;
  } cases[] = {{"to the end", a, 2, "b c a"}, {"past the end clamps", b, 99, "c a b"},
               {"below 0 clamps", b, -5, "b c a"}, {"in place", c, 1, "b c a"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    box->SetChildIndex(k.child, k.index);
    EXPECT_EQ(Names(*box), k.order);
  }
  // From "b c a" the two ends change places and c keeps the middle.
  box->SwapChildren(b, a);
  EXPECT_EQ(Names(*box), "a c b");
  ui::Object* stranger = Make("stranger");
  EXPECT_THROW(box->SetChildIndex(stranger, 0), std::invalid_argument);
  EXPECT_THROW(box->SwapChildren(a, stranger), std::invalid_argument);
  EXPECT_EQ(Names(*box), "a c b") << "a refused call moves nothing";
}

TEST_F(ControlsTest, SpacesOfObjectsAndDisplayObjects) {
  ui::Root* root = ui::Root::inst();
  auto* view = Make<ui::Component>("view", root, 100, 50, 300, 200);
  auto* inner = Make<ui::Component>("inner", view, 10, 20, 100, 100);
  auto* other = Make<ui::Component>("other", root, 5, 5, 10, 10);
  // Offsets add up through the parents: 1 + 10 + 100 = 111 and 2 + 20 + 50 = 72. Seen from other,
  // which lies at (5, 5), the same point is (106, 67).
  EXPECT_EQ(inner->LocalToGlobal({1, 2}), (Vector2{111, 72}));
  EXPECT_EQ(inner->TransformPoint({1, 2}, other), (Vector2{106, 67}));
  // A null target means the global space. The size stays 30 by 40, since these objects differ by
  // position alone.
  EXPECT_EQ(inner->TransformRect({1, 2, 30, 40}, nullptr), (Rect{111, 72, 30, 40}));
  // The result can be negative: other starts at (5, 5) and inner at (110, 70) globally, so the
  // difference is (-105, -65).
  EXPECT_EQ(other->TransformRect({0, 0, 3, 4}, inner), (Rect{-105, -65, 3, 4}));
  EXPECT_EQ(inner->root(), root);

  // A display object of a UI object lies where its owner lies; a loose one is put into another.
  ui::DisplayObject* d = inner->displayObject();
  EXPECT_EQ(d->owner(), inner);
  EXPECT_EQ(d->width(), 100);
  auto* loose = Resources::Create<ui::ImageDisplay>();
  loose->SetPosition({3, 4});
  loose->SetParent(d);
  // The loose object adds its own (3, 4) to inner's global (110, 70), and other's (5, 5) comes
  // off: (108, 69).
  EXPECT_EQ(loose->TransformRect({0, 0, 8, 8}, other->displayObject()), (Rect{108, 69, 8, 8}));
  // The loose object is already a child of d, so taking it as d's parent would close a loop.
  EXPECT_THROW(d->SetParent(loose), std::invalid_argument);

  // Disposing of the owner disposes of its display object; the loose one stays, out of any parent.
  inner->Dispose();
  // The root and view are alive here too but were not asked for a display object in this test, and
  // they add nothing to the count. An extra displayObject() call on either above would upset the
  // number.
  EXPECT_EQ(Resources::LiveCount<ui::DisplayObject>(), 2u) << "other's and the loose one";
  EXPECT_EQ(loose->parent(), nullptr);
  EXPECT_EQ(loose->LocalToGlobal({0, 0}), (Vector2{3, 4}));
}

TEST_F(ControlsTest, ScrollPaneKeepsWithinItsRange) {
  auto* list = Make<ui::List>("list", nullptr, 0, 0, 300, 100);
  // Six items of 100 side by side make content 600 wide. With a view of 300 the position can run
  // from 0 to 600 - 300 = 300.
  for (int i = 0; i < 6; ++i) Make("item", list, 100.0f * static_cast<float>(i), 0, 100, 100);
  ui::ScrollPane* pane = list->EnableScrolling();
  EXPECT_EQ(list->EnableScrolling(), pane);
  EXPECT_EQ(pane->contentWidth(), 600);
  EXPECT_EQ(pane->viewWidth(), 300);
  const struct {
    const char* name;
    float set, x;
  } cases[] = {{"inside", 120, 120}, {"below 0", -40, 0}, {"past the end", 1000, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pane->SetPosX(c.set, false);
    EXPECT_EQ(pane->posX(), c.x);
    // The same values go to the vertical position, where content and view are both 100 high, so
    // the range is empty and the result is 0 whatever is set.
    pane->SetPosY(c.set, false);
    EXPECT_EQ(pane->posY(), 0) << "no room to scroll down";
  }
  pane->SetPosX(0, false);
  // At position 0 the view covers 0 to 300. Item 2 spans 200 to 300 and fits, while item 3 begins
  // exactly at 300.
  EXPECT_TRUE(pane->IsChildInView(list->GetChildAt(2)));
  EXPECT_FALSE(pane->IsChildInView(list->GetChildAt(3))) << "touching the view's edge is not in it";

  // Without `first` the pane moves as little as it can: a rect ending at 420 + 100 = 520 needs 520
  // - 300 = 220. With `first` the rect's left edge becomes the position, still clamped, so 560
  // ends at 300.
  const struct {
    const char* name;
    float from;
    Rect rect;
    bool first;
    float x;
  } views[] = {{"already in view", 100, {150, 0, 100, 10}, false, 100},
               {"past the view: its right edge", 0, {420, 0, 100, 10}, false, 220},
               {"before the view: its left edge", 250, {130, 0, 100, 10}, false, 130},
               {"first", 0, {150, 0, 100, 10}, true, 150},
               {"clamped", 0, {560, 0, 100, 10}, true, 300}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.name);
    pane->SetPosX(v.from, false);
    pane->ScrollToView(v.rect, false, v.first);
    EXPECT_EQ(pane->posX(), v.x);
  }

  // Animated: there after the move's time; a later set replaces the move.
  pane->SetPosX(0, false);
  pane->SetPosX(200, true);
  EXPECT_EQ(pane->posX(), 0);
  // Four frames of 0.05 make 0.2 seconds, which must fall inside the move for the two checks below
  // to see it under way.
  Frames(4, 0.05);
  EXPECT_GT(pane->posX(), 0);
  EXPECT_LT(pane->posX(), 200);
  pane->SetPosX(50, false);
  // These frames give the replaced move time to go on. Had it survived, it would have pulled the
  // position away from 50 towards 200.
  Frames(10, 0.05);
  EXPECT_EQ(pane->posX(), 50);

  // The least scroll from 50 that shows item 3 (300 to 400) would be 100. Ending at 300 shows that
  // the call by index brings the item to the start of the view.
  list->ScrollToView(3, false);
  EXPECT_EQ(pane->posX(), 300);
  EXPECT_THROW(list->ScrollToView(6, false), std::out_of_range);
  auto* empty = Make<ui::List>("empty");
  empty->EnableScrolling();
  EXPECT_NO_THROW(empty->ScrollToView(0, false)) << "an empty list has nothing to scroll to";
}

TEST_F(ControlsTest, TransitionShowsItsOwnerWhenItStarts) {
  auto* c = Make<ui::Component>("c");
  EXPECT_EQ(c->GetTransitionAt(0), nullptr);
  ui::Transition* t = c->AddTransition(0.5);
  EXPECT_EQ(c->GetTransitionAt(0), t);
  c->SetVisible(false);
  // One play after a delay of 0.3. Five frames reach 0.25, still in the delay; two more reach
  // 0.35, past it; ten more reach 0.85, past the end at 0.3 + 0.5 = 0.8.
  t->Play(1, 0.3f);
  EXPECT_TRUE(t->playing());
  Frames(5, 0.05);
  EXPECT_FALSE(c->visible()) << "during the delay";
  Frames(2, 0.05);
  EXPECT_TRUE(c->visible());
  Frames(10, 0.05);
  EXPECT_FALSE(t->playing());
  EXPECT_EQ(t->plays(), 1);
}

TEST_F(ControlsTest, FadeAndMoveTweens) {
  auto* o = Make("o");
  auto fade = o->TweenFade(0.5f, 0.2);
  EXPECT_EQ(fade->target(), o);
  auto move = o->TweenMove({10, 20}, 0.2);
  // Both tweens run side by side on one object. Five frames make 0.25 seconds, past their 0.2, so
  // the end values can be compared exactly.
  Frames(5, 0.05);
  EXPECT_EQ(o->alpha(), 0.5f);
  EXPECT_EQ(o->x(), 10);
  EXPECT_EQ(o->y(), 20);

  // Along a path: through the middle point, ending at the last.
  auto path = o->TweenMove({{10, 20, 0}, {60, 20, 0}, {60, 70, 0}}, 1.0);
  bool passed = false;
  // The position is sampled once a frame, and a frame need not land on the middle point, hence the
  // margin of 3 on both axes. The 25 frames make 1.25 seconds, enough for the whole path.
  for (int i = 0; i < 25; ++i) {
    Frame(0.05);
    passed = passed || (std::abs(o->x() - 60) < 3 && std::abs(o->y() - 20) < 3);
  }
  EXPECT_TRUE(passed) << "it passes near the via point";
  EXPECT_EQ(o->x(), 60);
  EXPECT_EQ(o->y(), 70);
  // A path of a single point is refused.
  EXPECT_THROW(o->TweenMove(std::vector<engine::Vector3>{{1, 1, 0}}, 1.0), std::invalid_argument);
}

TEST_F(ControlsTest, GraphShowsANativeObjectItDoesNotOwn) {
  auto* graph = Make<ui::Graph>("graph", nullptr, 7, 8, 30, 20);
  auto* image = Resources::Create<ui::ImageDisplay>();
  image->SetPosition({5, 5});
  graph->SetNativeObject(image);
  EXPECT_EQ(image->parent(), graph->displayObject());
  // The image was at (5, 5) before, yet its origin is now the graph's own (7, 8), so
  // SetNativeObject also moves it to the graph's origin.
  EXPECT_EQ(image->LocalToGlobal({0, 0}), (Vector2{7, 8}));
  auto* next = Resources::Create<ui::ImageDisplay>();
  graph->SetNativeObject(next);
  EXPECT_EQ(image->parent(), nullptr) << "the previous one is taken out";
  graph->Dispose();
  EXPECT_TRUE(next->IsAlive());
}

TEST_F(ControlsTest, TextureRegionsAndRotation) {
  auto* tex = Resources::Create<engine::RenderTexture>(64, 32, 0);
  ui::TextureRegion whole(tex);
  EXPECT_EQ(whole.uvRect(), (Rect{0, 0, 1, 1}));
  EXPECT_EQ(whole.width(), 64);
  EXPECT_EQ(whole.height(), 32);
  EXPECT_FALSE(whole.rotated());

  // The unturned corners (left bottom, left top, right top, right bottom) of the region (0.5, 0, 0.5, 0.25).
  std::vector<Vector2> uv = {{0.5f, 0}, {0.5f, 0.25f}, {1, 0.25f}, {1, 0}};
  // Every corner takes the value of the next one in the list, and the last takes the old first:
  // left bottom (0.5, 0) becomes (0.5, 0.25), and right bottom (1, 0) becomes (0.5, 0).
  ui::TextureRegion::RotateUV(uv, {0.5f, 0, 0.5f, 0.25f});
  EXPECT_EQ(uv, (std::vector<Vector2>{{0.5f, 0.25f}, {1, 0.25f}, {1, 0}, {0.5f, 0}}));
}

TEST_F(ControlsTest, DisplayObjectsLeadBackFromTheirSceneObjects) {
  auto* loader = Make<ui::Loader3D>("loader", nullptr, 0, 0, 40, 30);
  engine::GameObject* go = loader->displayObject()->gameObject();
  // The Ref reads as null once the scene object is gone. The plain pointer `go` could not tell and
  // must not be used after the Dispose below.
  engine::Ref<engine::GameObject> held(go);
  EXPECT_EQ(loader->displayObject()->gameObject(), go);
  auto* link = go->GetComponent<ui::DisplayLink>();
  // A fatal check, because the next line dereferences the link.
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->displayObject()->owner(), loader);
  loader->Dispose();
  EXPECT_EQ(held.Get(), nullptr) << "the scene object goes with it";
}

}  // namespace
}  // namespace ui_test
