// The package description reader: what a whole description yields, and what it refuses (naming why).
#include "platform/ui/Description.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/ui/UiFixture.h"

namespace ui_test {
namespace {

using testing::HasSubstr;
using ui::PackageItemType;

// A valid description that the tests read whole or damage in one place. They reach into it by
// index: item 0 is the atlas, 1 the image, 2 the sound, 3 the component, whose children are an
// image, a reference into another package and a component with inline children. Reordering any of
// these means changing the tests below.
json Sample() {
  return Desc("m41n", "Main",
              {Item("a0", "atlas0", "atlas", "atlas0.png"),
               {{"id", "i0"}, {"name", "star"}, {"kind", "image"}, {"atlas", "a0"}},
               Item("s0", "click", "sound", "click.wav"),
               Comp("c0", "Badge",
                    {{{"type", "image"}, {"name", "icon"}, {"src", "i0"}, {"x", 4}, {"y", 5}, {"width", 32}, {"height", 30}},
                     {{"type", "component"}, {"name", "frame"}, {"src", "b0"}, {"pkg", "c0mm"}},
                     {{"type", "component"}, {"name", "row"}, {"children", {{{"type", "object"}, {"name", "gap"}}}}}},
                    120, 40)},
              {{{"id", "c0mm"}, {"name", "Common"}}, {{"id", "x"}}});
}

TEST(PackageDescription, ReadsEveryPart) {
  const ui::PackageDesc d = ui::ReadPackageDescription(Sample().dump(), "test");
  EXPECT_EQ(d.id, "m41n");
  EXPECT_EQ(d.name, "Main");
  // Dependencies stay JSON objects in the result, so they are read by key, unlike the items, which
  // become structs.
  ASSERT_EQ(d.dependencies.size(), 2u);
  EXPECT_EQ(d.dependencies[0].at("name"), "Common");
  EXPECT_FALSE(d.dependencies[1].contains("name")) << "an entry without a name is kept as it stands";
  ASSERT_EQ(d.items.size(), 4u);
  EXPECT_EQ(d.items[0].type, PackageItemType::Atlas);
  EXPECT_EQ(d.items[0].file, "atlas0.png");
  EXPECT_EQ(d.items[1].atlas, "a0");
  EXPECT_EQ(d.items[2].type, PackageItemType::Sound);
  const ui::ItemDesc& c = d.items[3];
  EXPECT_EQ(c.width, 120);
  EXPECT_EQ(c.height, 40);
  ASSERT_EQ(c.children.size(), 3u);
  EXPECT_EQ(c.children[0].type, "image");
  // `sized` tells whether the node gave a size of its own. The icon gives 32 by 30, while the
  // frame gives neither width nor height and so is not sized.
  EXPECT_TRUE(c.children[0].sized);
  EXPECT_EQ(c.children[0].x, 4);
  EXPECT_EQ(c.children[0].height, 30);
  EXPECT_EQ(c.children[1].pkg, "c0mm");
  EXPECT_FALSE(c.children[1].sized);
  // Children written inline are read into the same node structure, one level further down.
  ASSERT_EQ(c.children[2].children.size(), 1u);
  EXPECT_EQ(c.children[2].children[0].name, "gap");
}

// A component `levels` deep: each level one component holding the next.
json Nested(int levels) {
  json node = {{"type", "object"}};
  // Built from the inside out: 1 level is the bare object, and 3 levels are a component in a
  // component around that object. The item C itself is not counted in `levels`.
  for (int i = 0; i < levels - 1; ++i) node = {{"type", "component"}, {"children", {node}}};
  return Desc("p", "P", {Comp("c", "C", {node})});
}

// Components c0 .. c<n-1>, each holding the next one `uses` times.
json Chain(int n, int uses) {
  json items = json::array();
  for (int i = 0; i < n; ++i) {
    json children = json::array();
    // The last component stays empty, which ends the chain. Chain(3, 2) gives c0 holding c1 twice,
    // c1 holding c2 twice and c2 holding nothing, so references point forward to items listed
    // later.
    if (i + 1 < n)
      for (int k = 0; k < uses; ++k) children.push_back({{"type", "component"}, {"src", "c" + std::to_string(i + 1)}});
    items.push_back(Comp("c" + std::to_string(i), "C" + std::to_string(i), children));
  }
  return Desc("p", "P", items);
}

TEST(PackageDescription, RefusesWhatDoesNotFit) {
  struct Case {
    const char* name;
    // A function rather than a value, so the JSON is built afresh when its case runs and no damage
    // carries over to the next.
    std::function<json()> make;  // the sample, damaged
    const char* error;
  };
  // Turns an edit into a maker of damaged samples. The edit is captured by value because the
  // returned function outlives this call.
  auto with = [](std::function<void(json&)> f) {
    return [f] {
      json j = Sample();
      f(j);
      return j;
    };
  };
  // Being constexpr, it can be used inside the lambdas below without being captured.
  constexpr const char* items = "items";
  // An edit breaks one rule and leaves the rest valid, so the expected message can come from that
  // rule alone. "image of a sound", for instance, points at s0, which exists but is of the wrong
  // kind, while "image of no atlas" points at an id that does not exist.
  const Case cases[] = {
      {"no object", [] { return json::array(); }, "must be a JSON object"},
      {"another format", with([](json& j) { j["format"] = "zvbundle"; }), "not a zvui-package file"},
      {"version 2", with([](json& j) { j["version"] = 2; }), "unsupported version"},
      {"no id", with([](json& j) { j.erase("id"); }), "has no \"id\""},
      {"id with a slash", with([](json& j) { j["id"] = "a/b"; }), "\"id\" must be letters"},
      {"empty name", with([](json& j) { j["name"] = ""; }), "\"name\" is empty"},
      {"dependency not an object", with([](json& j) { j["dependencies"][0] = "Common"; }), "dependency 0 must be an object"},
      {"dependency value a number", with([](json& j) { j["dependencies"][1]["name"] = 3; }), "\"name\" must be a string"},
      {"items not a list", with([](json& j) { j[items] = json::object(); }), "\"items\" must be a list"},
      {"no kind", with([](json& j) { j[items][0].erase("kind"); }), "has no \"kind\""},
      {"unknown kind", with([](json& j) { j[items][0]["kind"] = "font"; }), "unknown kind \"font\""},
      {"atlas without a file", with([](json& j) { j[items][0].erase("file"); }), "item atlas0 has no \"file\""},
      {"two ids alike", with([](json& j) { j[items][2]["id"] = "a0"; }), "two items have the id \"a0\""},
      {"two names alike", with([](json& j) { j[items][2]["name"] = "star"; }), "two items have the name \"star\""},
      {"image of no atlas", with([](json& j) { j[items][1]["atlas"] = "zz"; }), "image star names no item \"zz\""},
      {"image of a sound", with([](json& j) { j[items][1]["atlas"] = "s0"; }), "which is not an atlas"},
      {"unknown node type", with([](json& j) { j[items][3]["children"][0]["type"] = "slider"; }), "unknown type \"slider\""},
      {"width alone", with([](json& j) { j[items][3]["children"][1]["width"] = 3; }), "go together"},
      {"negative size", with([](json& j) { j[items][3]["children"][0]["width"] = -1; }), "must not be negative"},
      {"a size past a float", with([](json& j) { j[items][3]["width"] = 1e39; }), "out of range"},
      {"pkg without src", with([](json& j) { j[items][3]["children"][1].erase("src"); }), "\"pkg\" without \"src\""},
      {"children of an image",
       with([](json& j) { j[items][3]["children"][0]["children"] = {{{"type", "object"}}}; }), "only components"},
      {"src and children", with([](json& j) { j[items][3]["children"][2]["src"] = "c0"; }), "either \"src\" or children"},
      {"src of no item", with([](json& j) { j[items][3]["children"][0]["src"] = "q"; }), "names no item \"q\""},
      {"image src of an atlas", with([](json& j) { j[items][3]["children"][0]["src"] = "a0"; }), "which is not an image"},
      {"a component in itself",
       with([](json& j) { j[items][3]["children"][2]["children"][0] = {{"type", "component"}, {"src", "c0"}}; }),
       "component Badge contains itself"},
      {"33 levels", [] { return Nested(33); }, "nest deeper than 32"},
      {"33 levels through src", [] { return Chain(34, 1); }, "nest deeper than 32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ui::ReadPackageDescription(c.make().dump(), "ui/test");
      // Not fatal, so the remaining cases still run. An exception of another type is not caught
      // below and fails the test as well.
      ADD_FAILURE() << "accepted";
    } catch (const ui::PackageError& e) {
      // The message must carry the name passed as the second argument, so that a reader of the log
      // can tell which description was refused.
      EXPECT_THAT(e.what(), HasSubstr("bad package description ui/test: "));
      EXPECT_THAT(e.what(), HasSubstr(c.error));
    }
  }
  // Text cut off in the middle must surface as a PackageError too, not as the JSON library's own
  // exception.
  EXPECT_THROW(ui::ReadPackageDescription("{\"format\": \"zvui-pack", "t"), ui::PackageError);
  // The deepest nesting still accepted, one level short of the refused case above.
  EXPECT_NO_THROW(ui::ReadPackageDescription(Nested(32).dump(), "t"));
  // 33 components are c0 with 32 levels below it, the same depth as Nested(32). The limit is thus
  // the same whether levels are written inline or reached through "src".
  EXPECT_NO_THROW(ui::ReadPackageDescription(Chain(33, 1).dump(), "t"));
}

// Each component holds the next one twice: following every use would take 2^30 steps.
TEST(PackageDescription, SharedComponentsAreCheckedOnce) {
  // 31 components lie within the depth limit, so the cost is the one thing at stake. No time is
  // measured: a reader that followed every use would show as a test that hardly ends.
  EXPECT_NO_THROW(ui::ReadPackageDescription(Chain(31, 2).dump(), "t"));
}

}  // namespace
}  // namespace ui_test
