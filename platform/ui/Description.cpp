/*
 * Turns the bytes of a package description into a PackageDesc, or throws PackageError naming the
 * first problem found. ReadPackageDescription parses the JSON, checks format and version, then
 * reads dependencies and items through Reader, which checks the members' types and builds the node
 * trees recursively. CheckReferences follows the ids among the items only after all of them are
 * read, since an item may name a later one. One depth bound limits both the nesting written in the
 * JSON and the nesting that arises through component references.
 */
#include "platform/ui/Description.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

#include "platform/ui/Object.h"

namespace ui {

using nlohmann::json;

namespace {

// Indexed by the value of PackageItemType in both directions, so the order here must match the
// enum: "sound" at index 2 becomes the type of value 2.
constexpr const char* kTypeNames[] = {"atlas", "image", "sound", "component", "misc", "skeleton"};

// Typed access to JSON members. A failed check throws through Fail, with `ctx` giving the place,
// as in: item Panel child 2 child 0 has no "type".
class Reader {
 public:
  explicit Reader(const std::string& where) : where_(where) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw PackageError("bad package description " + where_ + ": " + what);
  }

  // Null counts as missing. An empty string satisfies `required`, so callers that need text test
  // for that themselves.
  std::string Str(const json& obj, const char* name, const std::string& ctx, bool required) const {
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) {
      if (required) Fail(ctx + " has no \"" + name + "\"");
      return {};
    }
    if (!it->is_string()) Fail(ctx + ": \"" + name + "\" must be a string");
    return it->get<std::string>();
  }

  std::string Id(const json& obj, const char* name, const std::string& ctx, bool required) const {
    std::string id = Str(obj, name, ctx, required);
    // An optional id given as "" passes as absent; a required one fails here, since IsValidId
    // refuses the empty string.
    if ((required || !id.empty()) && !IsValidId(id))
      Fail(ctx + ": \"" + name + "\" must be letters, digits, '_', '-' or '.'");
    return id;
  }

  // A finite number that fits a float, at least 0 with `nonNegative` (sizes); `given` says whether it was.
  float Number(const json& obj, const char* name, const std::string& ctx, bool nonNegative, bool* given) const {
    auto it = obj.find(name);
    if (given) *given = it != obj.end();
    if (it == obj.end()) return 0;
    if (!it->is_number()) Fail(ctx + ": \"" + name + "\" must be a number");
    const float v = static_cast<float>(it->get<double>());
    // Tested after the narrowing: 1e39 is finite as a double but does not fit a float.
    if (!std::isfinite(v)) Fail(ctx + ": \"" + name + "\" is out of range");
    if (nonNegative && v < 0) Fail(ctx + ": \"" + name + "\" must not be negative");
    return v;
  }

  // The result points into the parsed document, which must outlive its use. Null means missing; an
  // empty list is not null.
  const json* List(const json& obj, const char* name, const std::string& ctx) const {
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return nullptr;
    if (!it->is_array()) Fail(ctx + ": \"" + name + "\" must be a list");
    return &*it;
  }

  std::vector<NodeDesc> Children(const json& obj, const std::string& ctx, int depth) const {
    std::vector<NodeDesc> out;
    const json* list = List(obj, "children", ctx);
    if (!list) return out;
    // An item's own list is read at depth 0 and each level of nodes adds 1. Stopping here bounds
    // the recursion between Children and Node whatever the input; at the bound even an empty list
    // fails, while a missing one does not.
    if (depth >= kMaxNodeDepth) Fail(ctx + ": children nest deeper than " + std::to_string(kMaxNodeDepth));
    out.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i)
      out.push_back(Node((*list)[i], ctx + " child " + std::to_string(i), depth + 1));
    return out;
  }

  NodeDesc Node(const json& j, const std::string& ctx, int depth) const {
    if (!j.is_object()) Fail(ctx + " must be an object");
    NodeDesc n;
    n.type = Str(j, "type", ctx, true);
    if (!FindNodeType(n.type)) Fail(ctx + ": unknown type \"" + n.type + "\"");
    n.name = Str(j, "name", ctx, false);
    n.x = Number(j, "x", ctx, false, nullptr);
    n.y = Number(j, "y", ctx, false, nullptr);
    bool w = false, h = false;
    n.width = Number(j, "width", ctx, true, &w);
    n.height = Number(j, "height", ctx, true, &h);
    if (w != h) Fail(ctx + ": \"width\" and \"height\" go together");
    // A size of 0 x 0 counts as given, so `sized` tells it from no size at all.
    n.sized = w;
    n.src = Id(j, "src", ctx, false);
    n.pkg = Id(j, "pkg", ctx, false);
    if (!n.pkg.empty() && n.src.empty()) Fail(ctx + ": \"pkg\" without \"src\"");
    n.children = Children(j, ctx, depth);
    if (!n.children.empty() && n.type != "component") Fail(ctx + ": only components have children");
    if (!n.children.empty() && !n.src.empty()) Fail(ctx + ": a component has either \"src\" or children");
    return n;
  }

 private:
  // Only a reference: the string given to the constructor must outlive the Reader.
  const std::string& where_;
};

PackageItemType ItemType(const Reader& r, const std::string& kind, const std::string& ctx) {
  for (size_t i = 0; i < std::size(kTypeNames); ++i)
    if (kind == kTypeNames[i]) return static_cast<PackageItemType>(i);
  r.Fail(ctx + ": unknown kind \"" + kind + "\"");
}

// Same-package references: each names an item of the right kind, and no component contains itself.
void CheckReferences(const Reader& r, const PackageDesc& d) {
  // Holds pointers into d.items, so the vector must not change during the walk.
  std::unordered_map<std::string, const ItemDesc*> byId;
  for (const ItemDesc& it : d.items) byId.emplace(it.id, &it);
  auto expect = [&](const std::string& id, PackageItemType type, const std::string& ctx) {
    auto f = byId.find(id);
    if (f == byId.end()) r.Fail(ctx + " names no item \"" + id + "\"");
    if (f->second->type != type)
      r.Fail(ctx + " names item \"" + id + "\", which is not a" + (type == PackageItemType::Atlas || type == PackageItemType::Image ? "n " : " ") +
             PackageItemTypeName(type));
    return f->second;
  };
  // Levels of objects below a component, through the components its nodes name. `depth` is the number of
  // levels above the list; the walk stops at the bound, so that it never recurses deeper than that.
  struct Seen {
    int state = 0;  // 0 unvisited, 1 on the current path, 2 done
    // Levels of nodes below the component, final in state 2: 0 without children, 1 for a lone
    // image, 3 for a single node naming a component of height 2.
    int height = 0;
  };
  std::unordered_map<const ItemDesc*, Seen> seen;
  const std::string deep = "objects nest deeper than " + std::to_string(kMaxNodeDepth) + " levels";
  std::function<int(const ItemDesc&, int)> itemHeight;
  std::function<int(const std::vector<NodeDesc>&, const std::string&, int)> listHeight =
      [&](const std::vector<NodeDesc>& nodes, const std::string& ctx, int depth) {
        if (nodes.empty()) return 0;
        if (depth + 1 > kMaxNodeDepth) r.Fail(ctx + ": " + deep);
        int h = 0;
        for (const NodeDesc& n : nodes) {
          int below = listHeight(n.children, ctx, depth + 1);
          // Nodes with a "pkg" are skipped: only ids of this package can be looked up here.
          if (!n.src.empty() && n.pkg.empty()) {
            if (n.type == "image") expect(n.src, PackageItemType::Image, ctx);
            if (n.type == "component")
              below = std::max(below, itemHeight(*expect(n.src, PackageItemType::Component, ctx), depth + 1));
          }
          h = std::max(h, below);
        }
        return 1 + h;
      };
  itemHeight = [&](const ItemDesc& item, int depth) {
    Seen& e = seen[&item];  // references into the map stay valid as it grows
    // With A holding B and B holding A, A is still in state 1 when met again. Without this test
    // the recursion would end only at the depth bound, with a message that hides the cycle.
    if (e.state == 1) r.Fail("component " + item.name + " contains itself");
    if (e.state == 2) {
      // The height is known, but the depth differs with each use: a component of height 3,
      // accepted at depth 0, fails at depth kMaxNodeDepth - 2, where the sum is one above the
      // bound.
      if (depth + e.height > kMaxNodeDepth) r.Fail("component " + item.name + ": " + deep);
      return e.height;
    }
    e.state = 1;
    e.height = listHeight(item.children, "component " + item.name, depth);
    e.state = 2;
    return e.height;
  };
  for (const ItemDesc& it : d.items) {
    if (it.type == PackageItemType::Image && !it.atlas.empty())
      expect(it.atlas, PackageItemType::Atlas, "image " + it.name);
    // Every component is a starting point, so one that nothing refers to is checked as well.
    // Finished ones return at once, their lists walked a single time.
    if (it.type == PackageItemType::Component) itemHeight(it, 0);
  }
}

}  // namespace

const char* PackageItemTypeName(PackageItemType type) { return kTypeNames[static_cast<size_t>(type)]; }

bool IsValidId(std::string_view id) {
  if (id.empty()) return false;
  // Comparing ranges directly keeps the locale out of it; the bytes of UTF-8 letters outside ASCII
  // fail.
  for (char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

PackageDesc ReadPackageDescription(std::string_view bytes, const std::string& where) {
  Reader r(where);
  json j;
  try {
    j = json::parse(bytes);
  } catch (const json::exception& e) {
    r.Fail(std::string("not valid JSON: ") + e.what());
  }
  if (!j.is_object()) r.Fail("it must be a JSON object");
  auto f = j.find("format");
  if (f == j.end() || !f->is_string() || f->get<std::string>() != "zvui-package") r.Fail("not a zvui-package file");
  auto v = j.find("version");
  // 1.0 is refused too: the JSON library holds it as a float, not an integer.
  if (v == j.end() || !v->is_number_integer() || v->get<int64_t>() != 1) r.Fail("unsupported version");

  PackageDesc d;
  d.id = r.Id(j, "id", "the package", true);
  d.name = r.Str(j, "name", "the package", true);
  if (d.name.empty()) r.Fail("the package's \"name\" is empty");

  if (const json* deps = r.List(j, "dependencies", "the package")) {
    for (size_t i = 0; i < deps->size(); ++i) {
      const json& e = (*deps)[i];
      const std::string ctx = "dependency " + std::to_string(i);
      if (!e.is_object()) r.Fail(ctx + " must be an object");
      Dependency dep;
      for (auto& [key, value] : e.items()) {
        if (!value.is_string()) r.Fail(ctx + ": \"" + key + "\" must be a string");
        dep.emplace(key, value.get<std::string>());
      }
      d.dependencies.push_back(std::move(dep));
    }
  }

  std::set<std::string> ids, names;
  if (const json* items = r.List(j, "items", "the package")) {
    for (size_t i = 0; i < items->size(); ++i) {
      const json& e = (*items)[i];
      std::string ctx = "item " + std::to_string(i);
      if (!e.is_object()) r.Fail(ctx + " must be an object");
      ItemDesc it;
      it.id = r.Id(e, "id", ctx, true);
      it.name = r.Str(e, "name", ctx, true);
      if (it.name.empty()) r.Fail(ctx + ": \"name\" is empty");
      // From here on messages name the item instead of its index: "item 3" becomes "item Logo".
      ctx = "item " + it.name;
      it.type = ItemType(r, r.Str(e, "kind", ctx, true), ctx);
      const bool hasFile = it.type != PackageItemType::Image && it.type != PackageItemType::Component;
      it.file = r.Str(e, "file", ctx, hasFile);
      if (hasFile && it.file.empty()) r.Fail(ctx + ": \"file\" is empty");
      if (it.type == PackageItemType::Image) it.atlas = r.Id(e, "atlas", ctx, false);
      if (it.type == PackageItemType::Component) {
        it.width = r.Number(e, "width", ctx, true, nullptr);
        it.height = r.Number(e, "height", ctx, true, nullptr);
        it.children = r.Children(e, ctx, 0);
      }
      // CheckReferences relies on this: with two equal ids, a reference would silently go to the
      // first.
      if (!ids.insert(it.id).second) r.Fail("two items have the id \"" + it.id + "\"");
      if (!names.insert(it.name).second) r.Fail("two items have the name \"" + it.name + "\"");
      d.items.push_back(std::move(it));
    }
  }
  CheckReferences(r, d);
  return d;
}

}  // namespace ui
