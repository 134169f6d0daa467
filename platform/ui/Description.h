// Reading a package description (the format of FORMAT.md beside this header) into the values a package
// is built from. Every check that needs only the description is made here, so that a package is either
// read whole or not at all. Main thread only, like the rest of the toolkit.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// A description that cannot be read, or a package operation that cannot be done; the text says why.
class PackageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class PackageItemType { Atlas, Image, Sound, Component, Misc, Skeleton };

// The kind names of the format, in the order of the enumeration.
const char* PackageItemTypeName(PackageItemType type);

// One object of a component's tree.
struct NodeDesc {
  std::string type;  // a node type (Object.h: FindNodeType)
  std::string name;
  float x = 0, y = 0;
  float width = 0, height = 0;
  bool sized = false;  // width and height were given
  std::string src;     // the id of the item it shows; "" for none
  std::string pkg;     // the id of the package of `src`; "" for the package itself
  std::vector<NodeDesc> children;
};

struct ItemDesc {
  std::string id;
  std::string name;
  PackageItemType type = PackageItemType::Misc;
  std::string file;   // the resource file of atlases, sounds, misc and skeleton items
  std::string atlas;  // images: the id of the atlas item they are cut from; "" for none
  float width = 0, height = 0;     // components
  std::vector<NodeDesc> children;  // components
};

using Dependency = std::map<std::string, std::string>;

struct PackageDesc {
  std::string id;
  std::string name;
  std::vector<Dependency> dependencies;
  std::vector<ItemDesc> items;
};

inline constexpr int kMaxNodeDepth = 32;

// Throws PackageError "bad package description <where>: <what is wrong>".
PackageDesc ReadPackageDescription(std::string_view bytes, const std::string& where);

// Whether `id` may be a package or item id: 1 or more of A-Z a-z 0-9 _ - .
bool IsValidId(std::string_view id);

}  // namespace ui
