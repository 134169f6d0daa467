// The UI toolkit as scripts see it: packages and items, objects and components, the root, events, and
// objects that were disposed of.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/ui/Object.h"
#include "platform/ui/Package.h"
#include "tests/support/ScriptEngineFixture.h"

namespace {

using nlohmann::json;
using testing::HasSubstr;

// Each test gets one package, "Main", with an atlas and a component "Badge" that has two children,
// dot and row.
class UiScriptTest : public testing_support::ScriptEngineTest {
 protected:
  void SetUp() override {
    ScriptEngineTest::SetUp();
    // nlohmann::json turns a braced list into an object when every element is a pair starting with
    // a string, and into an array otherwise. The extra braces around the items and children make
    // them arrays of objects, so dropping a pair changes the shape of the document.
    const json desc = {
        {"format", "zvui-package"},
        {"version", 1},
        {"id", "m41n"},
        {"name", "Main"},
        {"items",
         {{{"id", "a0"}, {"name", "atlas0"}, {"kind", "atlas"}, {"file", "atlas0.png"}},
          {{"id", "c0"},
           {"name", "Badge"},
           {"kind", "component"},
           {"width", 120},
           {"height", 40},
           {"children", {{{"type", "object"}, {"name", "dot"}, {"x", 3}}, {{"type", "component"}, {"name", "row"}}}}}}}};
    // The callback accepts any arguments and does nothing, so the atlas file named above need not
    // exist.
    ui::Package::AddPackage(desc.dump(), "Main", [](auto&&...) {});
  }
  // Packages are registered globally, not in the fixture, so they have to be removed here or the
  // next test would find "Main" already there.
  void TearDown() override {
    ui::Package::RemoveAllPackages();
    ScriptEngineTest::TearDown();
  }
  engine::LogCapture log;
};

TEST_F(UiScriptTest, PackagesAndItems) {
  ASSERT_EQ(Run(R"(
    pkg = UiPackage.GetByName('Main')
    items = pkg:GetItems()
    badge = pkg:GetItemByName('Badge')
  )"),
            "");
  // The URL is built from ids, not names: Main and atlas0 become m41n and a0. The items table
  // counts from 1, so items[1] is the atlas.
  ExpectEvals({
      {"pkg.id", "m41n"},
      {"pkg.name", "Main"},
      {"pkg.assetPath", ""},
      {"UiPackage.GetById('m41n') == pkg", "true"},
      {"UiPackage.GetByName('Other')", "nil"},
      {"#items", "2"},
      {"items[1].name .. ' ' .. items[1].file .. ' ' .. tostring(items[1].type)", "atlas0 atlas0.png Atlas"},
      {"tostring(badge.type)", "Component"},
      {"badge.owner == pkg", "true"},
      {"badge.inAsyncLoad", "false"},
      {"UiPackage.GetItemURL('Main', 'atlas0')", "pkg://m41n/a0"},
      {"UiPackage.GetItemURL('Main', 'moon')", ""},
      {"pkg:GetItemByName('moon')", "nil"},
  });
  // The script holds the package's own item and not a copy, so the write is visible from C++.
  ASSERT_EQ(Run("badge.inAsyncLoad = true"), "");
  EXPECT_TRUE(ui::Package::GetByName("Main")->GetItemByName("Badge")->inAsyncLoad);
  EXPECT_THAT(RunError("badge.id = 'x'"), HasSubstr("id"));
  // Removal takes the package out of the lookup by name, and removing it a second time raises.
  ASSERT_EQ(Run("UiPackage.RemovePackage('Main')"), "");
  EXPECT_EQ(Eval("UiPackage.GetByName('Main')"), "nil");
  EXPECT_EQ(Eval("pkg.name"), "Main") << "a removed package a script holds still reads";
  EXPECT_THAT(RunError("UiPackage.RemovePackage('Main')"), HasSubstr("no package Main to remove"));
}

TEST_F(UiScriptTest, ObjectsComponentsAndTheRoot) {
  ASSERT_EQ(Run(R"(
    view = UiPackage.CreateObject('Main', 'Badge')
    dot = view:GetChild('dot')
    UiRoot.inst:AddChild(view)
    view:SetXY(10, 20)
    view.width = 300
  )"),
            "");
  // Child indexes count from 0, unlike Lua tables, so dot is 0 and row is 1. Setting the width to
  // 300 leaves the height at the 40 from the package. The dot was described inside Badge and comes
  // from no item of its own, hence its nil packageItem. An atlas item cannot be made into an
  // object.
  ExpectEvals({
      {"view.name", "Badge"},
      {"view.numChildren", "2"},
      {"view:GetChildAt(1).name", "row"},
      {"view:GetChildIndex(dot)", "0"},
      {"dot.x", "3"},
      {"dot.parent == view", "true"},
      {"view.parent == UiRoot.inst", "true"},
      {"view.packageItem.name", "Badge"},
      {"dot.packageItem", "nil"},
      {"view.x .. ',' .. view.y .. ',' .. view.width .. ',' .. view.height", "10,20,300,40"},
      {"UiRoot.inst.width", "1920"},
      {"UiPackage.CreateObject('Main', 'atlas0')", "nil"},
  });
  EXPECT_THAT(RunError("view:GetChildAt(2)"), HasSubstr("child index 2 is out of range 0..1"));
  EXPECT_THAT(RunError("dot:AddChild(view)"), HasSubstr("attempt to call"));  // a plain object holds nothing
  // The view already sits under the root, so adding the root to it would close a loop.
  EXPECT_THAT(RunError("view:AddChild(UiRoot.inst)"), HasSubstr("cannot hold itself or its own parents"));

  // With true as second argument the child is disposed of as well as removed. The script's handle
  // then prints as null.
  ASSERT_EQ(Run("view:RemoveChild(dot, true)"), "");
  EXPECT_EQ(Eval("view.numChildren"), "1");
  EXPECT_EQ(Eval("tostring(dot)"), "null");
  // Disposing also detaches the view from its parent, which is why the root ends up with no
  // children.
  ASSERT_EQ(Run("view:Dispose()"), "");
  EXPECT_EQ(Eval("UiRoot.inst.numChildren"), "0");
  EXPECT_EQ(RunError("return view.x"), "attempt to index x on a nil value");
}

TEST_F(UiScriptTest, EventsFromScripts) {
  // The first call runs first and second, then the failing listener. After first is removed, the
  // second call adds just one more "second". The failure is logged and does not reach the script
  // that made the call.
  ASSERT_EQ(Run(R"(
    calls = {}
    view = UiPackage.CreateObject('Main', 'Badge')
    function first(sender) calls[#calls + 1] = 'first ' .. sender.name end
    function second() calls[#calls + 1] = 'second' end
    view.onTouchEnd:Add(first)
    view.onTouchEnd:Add(second)
    view.onTouchEnd:Add(function() error('listener fails') end)
    view.onTouchEnd:Call()
    view.onTouchEnd:Remove(first)
    view.onTouchEnd:Call()
  )"),
            "");
  EXPECT_EQ(Eval("table.concat(calls, ',')"), "first Badge,second,second");
  EXPECT_TRUE(log.Contains("ui: onTouchEnd listener failed: "));
  EXPECT_TRUE(log.Contains("listener fails"));
  EXPECT_THAT(RunError("view.onTouchEnd:Add(nil)"), HasSubstr("Value cannot be null. (Parameter 'listener')"));
  // The script keeps its own reference to the event across the disposal of the view.
  ASSERT_EQ(Run("ev = view.onTouchEnd view:Dispose()"), "");
  EXPECT_EQ(Eval("tostring(ev)"), "null") << "the event goes with its object";
}

}  // namespace
