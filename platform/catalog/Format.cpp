/*
 * Turns the bytes of catalog, settings and bundle files into a locator, a path list and asset
 * records, throwing FormatError at the first thing that does not fit. Each file parser runs
 * ParseJson, then CheckHeader, and only then reads members, so the member helpers can count on an
 * object. The text passed along as `what` gains the bundle or asset name on the way down, which
 * lets a message point at the entry. RecordInt and RecordPayload read single members of a record
 * under the same error rule. No state survives a call.
 */
#include "platform/catalog/Format.h"

#include <map>
#include <optional>
#include <unordered_set>
#include <utility>

#include "platform/catalog/Catalog.h"
#include "platform/engine/Base64.h"

namespace catalog {

using nlohmann::json;

namespace {

// Rethrows the library's parse error as FormatError, so callers have one exception type to handle.
json ParseJson(const std::string& bytes, const std::string& what) {
  try {
    return json::parse(bytes);
  } catch (const json::exception& e) {
    throw FormatError(what + " is not valid JSON: " + e.what());
  }
}

void CheckHeader(const json& j, const char* format, const std::string& what) {
  if (!j.is_object()) throw FormatError(what + " must be a JSON object");
  auto f = j.find("format");
  // The type tests come before get, which would otherwise throw the library's own exception on a
  // mismatch.
  if (f == j.end() || !f->is_string() || f->get<std::string>() != format)
    throw FormatError(what + " is not a " + std::string(format) + " file");
  auto v = j.find("version");
  // Only the integer 1 passes; "1" and 1.0 are both refused.
  if (v == j.end() || !v->is_number_integer() || v->get<int64_t>() != 1)
    throw FormatError(what + " has an unsupported version");
}

// With `required` false an absent member reads as "", the same as an empty one, but a member that
// is present with another type, null included, still throws.
std::string Str(const json& obj, const char* name, const std::string& what, bool required = true) {
  auto it = obj.find(name);
  if (it == obj.end()) {
    if (required) throw FormatError(what + ": missing \"" + name + "\"");
    return {};
  }
  if (!it->is_string()) throw FormatError(what + ": \"" + name + "\" must be a string");
  return it->get<std::string>();
}

std::vector<std::string> StrList(const json& obj, const char* name, const std::string& what) {
  std::vector<std::string> out;
  auto it = obj.find(name);
  // An absent list counts as empty, while one element that is not a string rejects the whole list.
  if (it == obj.end()) return out;
  if (!it->is_array()) throw FormatError(what + ": \"" + name + "\" must be a list of strings");
  for (const json& v : *it) {
    if (!v.is_string()) throw FormatError(what + ": \"" + name + "\" must be a list of strings");
    out.push_back(v.get<std::string>());
  }
  return out;
}

}  // namespace

std::shared_ptr<ResourceLocator> ParseContentCatalog(const std::string& bytes, const std::string& id) {
  const std::string what = "content catalog " + id;
  json j = ParseJson(bytes, what);
  CheckHeader(j, "zvcatalog", what);
  const std::string locatorId = Str(j, "locatorId", what, false);
  auto locator = std::make_shared<ResourceLocator>(locatorId.empty() ? id : locatorId);

  struct BundleDecl {
    std::shared_ptr<ResourceLocation> loc;
    std::vector<std::string> deps;
  };
  // Filled completely before any asset is read, with dependencies kept as names, so a bundle may
  // depend on one declared further down.
  std::map<std::string, BundleDecl> bundles;
  // The map iterates by name; this keeps the file's order for the final loop.
  std::vector<std::string> bundle_order;
  if (auto b = j.find("bundles"); b != j.end()) {
    if (!b->is_array()) throw FormatError(what + ": \"bundles\" must be a list");
    for (const json& e : *b) {
      if (!e.is_object()) throw FormatError(what + ": every bundle must be an object");
      const std::string name = Str(e, "name", what);
      auto loc = std::make_shared<ResourceLocation>();
      loc->internalId = Catalog::ExpandPlaceholders(Str(e, "internalId", what + " bundle " + name));
      loc->providerId = "bundle";
      loc->primaryKey = name;
      loc->resourceType = std::string(kBundleType);
      if (!bundles.emplace(name, BundleDecl{loc, StrList(e, "dependencies", what + " bundle " + name)}).second)
        throw FormatError(what + ": bundle " + name + " is declared twice");
      bundle_order.push_back(name);
    }
  }
  // A bundle's dependencies, transitively, each once, the bundle itself first.
  auto closure = [&](const std::string& first) {
    std::vector<LocationPtr> out;
    std::unordered_set<std::string> seen;
    std::vector<std::string> todo{first};
    for (size_t next = 0; next < todo.size(); ++next) {
      const std::string name = todo[next];  // a copy: todo grows below
      if (!seen.insert(name).second) continue;
      auto it = bundles.find(name);
      if (it == bundles.end()) throw FormatError(what + ": unknown bundle " + name);
      out.push_back(it->second.loc);
      for (const std::string& d : it->second.deps) todo.push_back(d);
    }
    return out;
  };

  if (auto a = j.find("assets"); a != j.end()) {
    if (!a->is_array()) throw FormatError(what + ": \"assets\" must be a list");
    for (const json& e : *a) {
      if (!e.is_object()) throw FormatError(what + ": every asset must be an object");
      const std::string address = Str(e, "address", what);
      const std::string w = what + " asset " + address;
      auto loc = std::make_shared<ResourceLocation>();
      const std::string name = Str(e, "name", w, false);
      loc->internalId = Catalog::ExpandPlaceholders(name.empty() ? address : name);
      loc->providerId = "asset";
      loc->primaryKey = address;
      loc->resourceType = Str(e, "type", w);
      // These names have a meaning as type filters: an asset typed "Bundle" would be left out by
      // the "Object" filter, and one typed "Object" could not be asked for apart from all other
      // assets.
      if (loc->resourceType.empty() || loc->resourceType == kBundleType || loc->resourceType == kObjectType)
        throw FormatError(w + ": bad type " + loc->resourceType);
      for (LocationPtr& d : closure(Str(e, "bundle", w))) loc->dependencies.push_back(std::move(d));
      locator->Add(address, loc);
      // Address, guid and labels share one location object, so Add can drop a repeat by pointer
      // when a label equals the address. A label used by several assets collects all their
      // locations.
      if (std::string guid = Str(e, "guid", w, false); !guid.empty()) locator->Add(guid, loc);
      for (const std::string& label : StrList(e, "labels", w)) locator->Add(label, loc);
    }
  }
  // Added after the assets, so where a bundle name equals an asset's key, the asset's location
  // comes first.
  for (const std::string& name : bundle_order) locator->Add(name, bundles[name].loc);
  return locator;
}

std::vector<std::string> ParseSettings(const std::string& bytes, const std::string& id) {
  const std::string what = "catalog settings " + id;
  json j = ParseJson(bytes, what);
  CheckHeader(j, "zvcatalog-settings", what);
  return StrList(j, "catalogs", what);
}

int64_t RecordInt(const json& rec, const char* name, const std::string& where, int64_t min, int64_t max) {
  auto it = rec.find(name);
  if (it == rec.end()) throw FormatError(where + ": missing \"" + name + "\"");
  if (!it->is_number_integer()) throw FormatError(where + ": \"" + name + "\" has the wrong type");
  int64_t v = it->get<int64_t>();
  // Both bounds are inclusive.
  if (v < min || v > max) throw FormatError(where + ": \"" + name + "\" out of range");
  return v;
}

std::string RecordPayload(const json& rec, const char* name, const std::string& where) {
  auto it = rec.find(name);
  if (it == rec.end()) return {};
  if (!it->is_string()) throw FormatError(where + ": \"" + name + "\" must be a string");
  std::optional<std::string> bytes = engine::Base64Decode(it->get<std::string>());
  if (!bytes) throw FormatError("bad base64 payload");
  // The move is needed to avoid a copy, because `*bytes` is not itself a local variable.
  return std::move(*bytes);
}

BundleFile ParseBundle(const std::string& bytes, const std::string& id) {
  const std::string what = "bundle " + id;
  json j = ParseJson(bytes, what);
  CheckHeader(j, "zvbundle", what);
  auto a = j.find("assets");
  if (a == j.end() || !a->is_object()) throw FormatError(what + ": \"assets\" must be an object");
  // Checks all records up front: one without a text "type" rejects the whole bundle before
  // anything is returned.
  for (auto& [name, rec] : a->items())
    if (!rec.is_object() || !rec.contains("type") || !rec["type"].is_string())
      throw FormatError(what + ": asset " + name + " needs a \"type\"");
  BundleFile out;
  // The upper bound fits an int, so the cast keeps the value: 10000 passes and 10001 throws. When
  // absent, the default 0 stays.
  if (j.contains("delayFrames")) out.delayFrames = static_cast<int>(RecordInt(j, "delayFrames", what, 0, kMaxDelayFrames));
  // Leaves the "assets" value inside `j` null, so it must not be read after this.
  out.assets = std::move(*a);
  return out;
}

}  // namespace catalog
