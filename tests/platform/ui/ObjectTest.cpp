// UI objects: components made from package items (their trees, images fetching their atlases, references
// into other packages), the tree operations, the root, and events.
#include "platform/ui/Object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Screen.h"
#include "tests/platform/ui/UiFixture.h"

namespace ui_test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using ui::Component;
using ui::Package;

// Compared before and after a failed creation to show that nothing was left behind.
size_t LiveObjects() { return engine::Resources::LiveCount<ui::Object>(); }

// The ids a0 and i0 occur in Main() as well. Ids belong to their package, so the two sets must not
// be mixed up when both packages are loaded.
json Common() {
  return Desc("c0mm", "Common",
              {Item("a0", "atlas0", "atlas", "atlas0.png"),
               {{"id", "i0"}, {"name", "frame"}, {"kind", "image"}, {"atlas", "a0"}},
               Comp("b0", "Frame", {{{"type", "image"}, {"name", "edge"}, {"src", "i0"}}}, 60, 20)});
}

// Badge covers the ways a child can come about: an image, a component of this package, a component
// of another package and one with inline children. The order of the children also decides the
// order in which atlases are requested.
json Main() {
  return Desc("m41n", "Main",
              {Item("a0", "atlas0", "atlas", "atlas0.png"),
               {{"id", "i0"}, {"name", "star"}, {"kind", "image"}, {"atlas", "a0"}},
               Comp("c1", "Icon", {{{"type", "image"}, {"name", "img"}, {"src", "i0"}}}, 32, 32),
               Comp("c0", "Badge",
                    {{{"type", "image"}, {"name", "star"}, {"src", "i0"}, {"x", 4}, {"y", 5}, {"width", 10}, {"height", 12}},
                     {{"type", "component"}, {"name", "icon"}, {"src", "c1"}, {"x", 50}},
                     {{"type", "component"}, {"name", "frame"}, {"src", "b0"}, {"pkg", "c0mm"}},
                     {{"type", "component"}, {"name", "row"}, {"children", {{{"type", "object"}, {"name", "gap"}}}}}},
                    120, 40)},
              {{{"id", "c0mm"}, {"name", "Common"}}});
}

using ObjectTest = UiTest;

TEST_F(ObjectTest, ComponentsAreMadeFromTheirItems) {
  served["Common_atlas0"] = Plain("common atlas");
  served["Main_atlas0"] = Plain("main atlas");
  AddByPath("Common", Common());
  ui::PackagePtr main = AddByPath("Main", Main());
  // Drops whatever was requested while the packages were added, so the list checked below holds
  // the requests of object creation alone.
  requests.clear();

  // CreateObject returns the base type. The cast gives null for a null result or another type, and
  // the fatal check after it stops the test before any use.
  auto* badge = dynamic_cast<Component*>(Package::CreateObject("Main", "Badge"));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->GetName(), "Badge");
  EXPECT_EQ(badge->width(), 120);
  EXPECT_EQ(badge->packageItem(), main->GetItemByName("Badge"));
  ASSERT_EQ(badge->numChildren(), 4);

  ui::Object* star = badge->GetChild("star");
  ASSERT_NE(dynamic_cast<ui::Image*>(star), nullptr);
  EXPECT_EQ(star->packageItem(), main->GetItemByName("star"));
  EXPECT_EQ(star->x(), 4);
  EXPECT_EQ(star->height(), 12);
  auto* icon = dynamic_cast<Component*>(badge->GetChildAt(1));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetName(), "icon") << "the node's name over the item's";
  // The icon's node has no size, so the 32 comes from the item Icon. The star above has its own 10
  // by 12, which is used as given.
  EXPECT_EQ(icon->width(), 32) << "the item's size when the node gives none";
  EXPECT_EQ(icon->x(), 50);
  EXPECT_EQ(icon->packageItem(), main->GetItemByName("Icon"));
  auto* frame = dynamic_cast<Component*>(badge->GetChild("frame"));
  ASSERT_NE(frame, nullptr);
  // Although the frame sits inside a component of Main, its item belongs to Common, and the image
  // inside it is looked up there too.
  EXPECT_EQ(frame->packageItem(), Package::GetById("c0mm")->GetItemByName("Frame"));
  EXPECT_EQ(frame->GetChildAt(0)->packageItem()->owner(), Package::GetById("c0mm"));
  EXPECT_EQ(dynamic_cast<Component*>(badge->GetChild("row"))->GetChildAt(0)->GetName(), "gap");
  EXPECT_EQ(badge->GetChildIndex(frame), 2);

  // Three images are made but two atlases are asked for: the star and the icon's image share
  // Main's atlas, and the frame's edge needs Common's.
  EXPECT_THAT(requests, ElementsAre(Request{"Main_atlas0", ".png", "Texture2D"},
                                    Request{"Common_atlas0", ".png", "Texture2D"}))
      << "each atlas once, for the first image that needs it";

  // Both failures give null and a log line instead of an exception, so callers have to check the
  // result.
  EXPECT_EQ(Package::CreateObject("Main", "star"), nullptr) << "an image item is no component";
  EXPECT_EQ(Package::CreateObject("Nope", "Badge"), nullptr);
  EXPECT_TRUE(log.Contains("ui: package Main has no component star"));
  EXPECT_TRUE(log.Contains("ui: no package Nope to create Badge from"));
}

TEST_F(ObjectTest, AMissingPackageLeavesItsObjectsEmpty) {
  // Common is named as a dependency but is not loaded. Adding Main still works, and the gap shows
  // when Badge is made.
  AddByPath("Main", Main());
  auto* badge = dynamic_cast<Component*>(Package::CreateObject("Main", "Badge"));
  ASSERT_NE(badge, nullptr);
  auto* frame = dynamic_cast<Component*>(badge->GetChild("frame"));
  ASSERT_NE(frame, nullptr);
  // The node still gets a component, just without children or item, so the other children of Badge
  // keep their indices.
  EXPECT_EQ(frame->numChildren(), 0);
  EXPECT_EQ(frame->packageItem(), nullptr);
  EXPECT_TRUE(log.Contains("ui: Main/Badge: no component b0 in package c0mm"));
}

// Two packages whose components hold each other: the reader sees only its own package, so the cycle
// shows when an object is made, and what was made so far goes again.
TEST_F(ObjectTest, ACycleThroughPackagesFailsAndLeavesNothing) {
  // A refers to a package that is not there yet. That is accepted, because references into other
  // packages are followed when an object is made.
  AddByPath("A", Desc("pa", "A", {Comp("ca", "CA", {{{"type", "component"}, {"src", "cb"}, {"pkg", "pb"}}})}));
  AddByPath("B", Desc("pb", "B", {Comp("cb", "CB", {{{"type", "component"}, {"src", "ca"}, {"pkg", "pa"}}})}));
  // Taken after the packages are loaded, so the difference is due to CreateObject alone.
  const size_t before = LiveObjects();
  EXPECT_THAT([] { Package::CreateObject("A", "CA"); },
              testing::ThrowsMessage<ui::PackageError>(HasSubstr("objects nest deeper than 32 levels")));
  EXPECT_EQ(LiveObjects(), before);
}

TEST_F(ObjectTest, TreeOperations) {
  auto* a = engine::Resources::Create<Component>();
  auto* b = engine::Resources::Create<Component>();
  auto* leaf = engine::Resources::Create<ui::Object>();
  a->AddChild(b);
  b->AddChild(leaf);
  EXPECT_EQ(leaf->parent(), b);
  // The leaf's parent is b, and b sits in a. Adding a to b would make a its own descendant.
  EXPECT_THROW(leaf->parent()->AddChild(a), std::invalid_argument) << "its own parent";
  EXPECT_THROW(a->AddChild(a), std::invalid_argument);
  EXPECT_THROW(a->AddChild(nullptr), std::invalid_argument);
  // The one child of a is b at index 0, so 1 is the first index past the end.
  EXPECT_THROW(a->GetChildAt(1), std::out_of_range);

  a->AddChild(leaf);  // moves
  EXPECT_EQ(b->numChildren(), 0);
  EXPECT_EQ(a->GetChildIndex(leaf), 1);
  b->RemoveChild(leaf);  // not its child: nothing
  EXPECT_EQ(leaf->parent(), a);

  // The refs turn null as their objects go, which the plain pointers cannot show. The leaf was
  // moved to a earlier, so it outlives b and goes with a.
  engine::Ref<ui::Object> refs[] = {a, b, leaf};
  b->Dispose();
  EXPECT_EQ(a->numChildren(), 1) << "a disposed child leaves its parent";
  a->Dispose();
  for (auto& r : refs) EXPECT_FALSE(r);
}

TEST_F(ObjectTest, FullScreenAndCentre) {
  engine::Screen::SetResolution(800, 600);
  ui::Root* root = ui::Root::inst();
  EXPECT_EQ(root->width(), 800);
  auto* c = engine::Resources::Create<Component>();
  c->SetSize(200, 100);
  c->Center();
  // (800 - 200) / 2 = 300 across and (600 - 100) / 2 = 250 down.
  EXPECT_EQ(c->x(), 300) << "in the root when it has no parent";
  EXPECT_EQ(c->y(), 250);
  auto* child = engine::Resources::Create<ui::Object>();
  child->SetSize(50, -3);
  // A negative size is raised to 0.
  EXPECT_EQ(child->height(), 0);
  c->AddChild(child);
  child->Center();
  // Inside a parent the parent's size counts: (200 - 50) / 2 = 75.
  EXPECT_EQ(child->x(), 75);
  child->MakeFullScreen();
  EXPECT_EQ(child->width(), 800);
  EXPECT_EQ(child->height(), 600);
  // Puts a child under the old root, so the empty root at the end is known to be a new one.
  root->AddChild(c);
  engine::Screen::ResetResolution();
  EXPECT_EQ(ui::Root::inst(), root);

  // A ref is needed because the plain `root` pointer dangles after the reset.
  engine::Ref<ui::Root> before(root);
  engine.reset();  // the quit disposes of every UI object
  EXPECT_FALSE(before);
  StartEngine();
  EXPECT_NE(ui::Root::inst(), nullptr);
  EXPECT_EQ(ui::Root::inst()->numChildren(), 0);
}

TEST_F(ObjectTest, EventsCallTheirListenersInOrder) {
  auto* obj = engine::Resources::Create<Component>();
  obj->SetName("button");
  ui::EventListener* ev = obj->onTouchEnd();
  std::vector<std::string> calls;
  ev->Add([&](ui::Object* sender) { calls.push_back("a " + sender->GetName()); });
  // Changes the list while it is being called. The removed c must be skipped, the added d must
  // wait for a later call, and e must still get its turn.
  ev->Add([&](ui::Object*) {
    calls.push_back("b removes c, adds d");
    // Matches c alone: it is the one listener added as a plain function pointer. The others are
    // stored under their own lambda types, even the throwing one that captures nothing.
    ev->RemoveIf([](const ui::EventListener::Callback& cb) { return cb.target<void (*)(ui::Object*)>() != nullptr; });
    ev->Add([&](ui::Object*) { calls.push_back("d"); });
  });
  // The explicit pointer type matters. With `auto` the callback would hold a lambda type, and
  // RemoveIf above would not find it.
  void (*c)(ui::Object*) = [](ui::Object*) { ADD_FAILURE() << "removed before its turn"; };
  ev->Add(c);
  ev->Add([](ui::Object*) { throw std::runtime_error("boom"); });
  ev->Add([&](ui::Object*) { calls.push_back("e"); });
  ev->Call();
  EXPECT_THAT(calls, ElementsAre("a button", "b removes c, adds d", "e"));
  EXPECT_TRUE(log.Contains("ui: onTouchEnd listener failed: boom"));
  // Five were added, c went and d came: a, b, the throwing one, e and d. A listener that throws is
  // logged and stays on the list.
  EXPECT_EQ(ev->count(), 5);

  // A listener that disposes of the object ends the call.
  ev->Clear();
  // The event goes together with its object, so Call must stop here without touching its list
  // again. After this call neither `ev` nor `obj` may be used.
  ev->Add([&](ui::Object* sender) { sender->Dispose(); });
  ev->Add([&](ui::Object*) { ADD_FAILURE() << "called after its event went"; });
  ev->Call();
}

}  // namespace
}  // namespace ui_test
