// Keys, resource locations and the locators that map keys to locations.
//
// A location says where one loadable thing lives: its internal id (a path, a package entry or a URL, as
// written in the content catalog with its placeholders expanded), which provider loads it, its primary
// key and its resource type. Asset locations depend on the locations of the bundles that hold them.
// The internal id is what the installed internal-id transform receives; the transformed id is what is read.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace catalog {

// What code and scripts look things up by. Only text keys can match; other script values (numbers,
// objects) are keys that locate nothing, and `text` is then their printed form, for messages.
struct Key {
  bool isText = false;
  std::string text;  // the key's text; "" for none

  static Key Text(std::string s) { return Key{true, std::move(s)}; }
  static Key None() { return Key{}; }
};

// Resource types: "Bundle" for bundles, the asset type name for assets ("TextAsset", "Prefab", ...).
inline constexpr std::string_view kBundleType = "Bundle";
// Type filters: "" takes every location, bundles included; "Object" every asset; any other name that
// asset type only.
inline constexpr std::string_view kAnyType = "";
inline constexpr std::string_view kObjectType = "Object";

inline bool TypeMatches(std::string_view filter, std::string_view type) {
  if (filter.empty()) return true;
  if (filter == kObjectType) return type != kBundleType;
  return filter == type;
}

struct ResourceLocation {
  std::string internalId;
  std::string providerId;  // "bundle", "asset", "catalog", "settings"
  std::string primaryKey;
  std::string resourceType;  // kBundleType or an asset type
  // Bundles to load first: for an asset, its bundle and that bundle's dependencies.
  std::vector<std::shared_ptr<const ResourceLocation>> dependencies;
};
using LocationPtr = std::shared_ptr<const ResourceLocation>;

// One content catalog's key map.
class ResourceLocator {
 public:
  explicit ResourceLocator(std::string locatorId) : locator_id_(std::move(locatorId)) {}

  const std::string& LocatorId() const { return locator_id_; }
  // Every key, each once, in the order the catalog introduced them.
  const std::vector<std::string>& Keys() const { return keys_; }

  // Appends the locations of `key` that pass `typeFilter`, in catalog order; true when there was one.
  bool Locate(const Key& key, std::string_view typeFilter, std::vector<LocationPtr>* out) const {
    if (!key.isText) return false;
    auto it = map_.find(key.text);
    if (it == map_.end()) return false;
    bool found = false;
    for (const LocationPtr& loc : it->second) {
      if (!TypeMatches(typeFilter, loc->resourceType)) continue;
      found = true;
      if (out) out->push_back(loc);
    }
    return found;
  }

  void Add(const std::string& key, LocationPtr loc) {
    auto [it, fresh] = map_.try_emplace(key);
    if (fresh) keys_.push_back(key);
    for (const LocationPtr& l : it->second)
      if (l == loc) return;
    it->second.push_back(std::move(loc));
  }

 private:
  std::string locator_id_;
  std::vector<std::string> keys_;
  std::unordered_map<std::string, std::vector<LocationPtr>> map_;
};

}  // namespace catalog
