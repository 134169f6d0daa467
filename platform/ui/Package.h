// Packages of the UI toolkit: each is read from its description (FORMAT.md beside this header), holds its
// items in order, and makes objects (Object.h) from its component items. The resources of its atlas,
// sound, misc and skeleton items are fetched through the package's resource hook when first needed and
// given back by their destroy method when the package unloads them.
//
// Registry. A package is registered by its id and its name (and, when added by path, its path); look-ups
// by id and name find the newest registration, while an older one of the same id or name stays added
// until it is removed. A package is registered only once its description was read, so a hook or a
// description that fails leaves nothing added.
//
// Resource names that the hooks are asked for:
//   the description           the path + kDescriptionSuffix, extension ".bytes", type "TextAsset"
//   atlas, sound, misc items  the asset name prefix + "_" + the file name without its extension, and the
//                             extension (".png"; "" for none)
//   skeleton items            the folder part of the prefix (up to its last "/"; "" for none) + the file
//                             name as written, and the extension
// The asset name prefix is the path of a package added by path. Types asked for: "Texture2D" for atlases,
// "AudioClip" for sounds, "TextAsset" for misc items, "SkeletonDataAsset" for skeletons. An image item's
// asset is its atlas's; a component item has none.
//
// Destroy methods, when a package unloads an asset: Destroy, Unload and ReleaseTemporary destroy it (the
// toolkit keeps no unloaded or temporary state of its own); None leaves it; Custom gives it to the custom
// destroy hooks of its kind (CustomDestroy): an atlas's texture to every texture hook in order, a sound to
// the sound hook; the asset of another kind, or of a kind without a hook, is left to whoever handed it out.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/ui/Description.h"

namespace ui {

class Object;
class Package;

enum class DestroyMethod { Destroy = 0, Unload = 1, None = 2, ReleaseTemporary = 3, Custom = 4 };

class PackageItem;
using PackageItemPtr = std::shared_ptr<PackageItem>;
using PackagePtr = std::shared_ptr<Package>;

// The hook of a package added by path: returns the asset (or null) and sets how it is to be given back
// (Destroy unless it says otherwise). What it throws reaches the caller of the call that needed it.
using LoadResource = std::function<engine::Object*(const std::string& name, const std::string& extension,
                                                   std::string_view type, DestroyMethod& destroyMethod)>;
// The hook of a package added from bytes: starts fetching the item's asset, which it hands over later
// with Package::SetItemAsset (or at once, within the call).
using LoadResourceAsync = std::function<void(const std::string& name, const std::string& extension,
                                             std::string_view type, const PackageItemPtr& item)>;

// How assets marked DestroyMethod::Custom are given back: one hook for sounds, a list for textures.
struct CustomDestroy {
  using Hook = std::function<void(engine::Object* asset)>;
  static inline Hook sound;
  static inline std::vector<Hook> textures;
};

class PackageItem : public std::enable_shared_from_this<PackageItem> {
 public:
  explicit PackageItem(ItemDesc desc) : desc_(std::move(desc)) {}

  // The package it belongs to; null once nothing holds that package.
  PackagePtr owner() const { return owner_.lock(); }
  PackageItemType type() const { return desc_.type; }
  const std::string& id() const { return desc_.id; }
  const std::string& name() const { return desc_.name; }
  const std::string& file() const { return desc_.file; }
  // Components: their size and tree.
  float width() const { return desc_.width; }
  float height() const { return desc_.height; }
  const std::vector<NodeDesc>& children() const { return desc_.children; }
  // Images: the atlas item they are cut from, or null.
  const PackageItemPtr& atlas() const { return atlas_; }

  // The loaded asset (null until it arrives, and after an unload) and how it is to be given back.
  engine::Object* asset() const { return asset_.Get(); }
  DestroyMethod destroyMethod() const { return destroy_method_; }

  // True while an asynchronous load of its asset is in flight. The toolkit neither sets nor reads it: the
  // loader that starts the load does.
  bool inAsyncLoad = false;

 private:
  friend class Package;
  ItemDesc desc_;
  std::weak_ptr<Package> owner_;
  PackageItemPtr atlas_;
  engine::Ref<engine::Object> asset_;
  DestroyMethod destroy_method_ = DestroyMethod::Destroy;
  bool requested_ = false;  // an asynchronous fetch was started and has not handed anything over
};

class Package : public std::enable_shared_from_this<Package> {
 public:
  static constexpr std::string_view kDescriptionSuffix = "_desc";

  // Adds the package whose description the hook gives for `assetPath` + kDescriptionSuffix, or returns
  // the one already added under exactly that path. A description that is missing, not a text asset or
  // empty throws PackageError "package cannot be loaded: <path>"; one that cannot be read throws the
  // reader's PackageError.
  static PackagePtr AddPackage(const std::string& assetPath, LoadResource loadFunc);
  // Adds the package of the description bytes (each call adds again); `assetNamePrefix` names its
  // resources. Empty bytes throw PackageError "package cannot be loaded: <prefix>".
  static PackagePtr AddPackage(std::string_view descData, const std::string& assetNamePrefix,
                               LoadResourceAsync loadFunc);
  static PackagePtr GetById(std::string_view id);
  static PackagePtr GetByName(std::string_view name);
  // Unloads the newest package of that id (or else of that name) and takes it out of the registry;
  // throws PackageError when there is none.
  static void RemovePackage(std::string_view idOrName);
  static void RemoveAllPackages();
  static std::vector<PackagePtr> GetPackages();

  // The component `resName` of the package named `pkgName`; null (logged) when either is missing.
  static Object* CreateObject(std::string_view pkgName, std::string_view resName);
  // "pkg://<package id>/<item id>" of the item named `resName` of the package named `pkgName`; "" when
  // either is missing.
  static std::string GetItemURL(std::string_view pkgName, std::string_view resName);
  static PackageItemPtr GetItemByURL(std::string_view url);

  explicit Package(PackageDesc desc) : desc_(std::move(desc)) {}
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  const std::string& id() const { return desc_.id; }
  const std::string& name() const { return desc_.name; }
  // The path it was added by; "" for one added from bytes.
  const std::string& assetPath() const { return asset_path_; }
  const std::string& assetNamePrefix() const { return prefix_; }
  const std::vector<Dependency>& dependencies() const { return desc_.dependencies; }
  const std::vector<PackageItemPtr>& GetItems() const { return items_; }
  PackageItemPtr GetItem(std::string_view id) const;
  PackageItemPtr GetItemByName(std::string_view name) const;
  // Taken out of the registry by RemovePackage.
  bool removed() const { return removed_; }

  // A new component from a component item, its tree made anew; the images in it fetch their atlases.
  // null (logged) for a name that is no component item.
  Object* CreateObject(std::string_view resName);
  // Throws std::invalid_argument for an item that is not a component of this package.
  Object* CreateObject(const PackageItemPtr& item);

  // The item's asset, fetched through the hook when it has none: at once from the synchronous hook; from
  // the asynchronous one it arrives with SetItemAsset (null until then, and no second fetch starts while
  // one is in flight). A removed package fetches nothing. Throws std::invalid_argument for an item of
  // another package.
  engine::Object* GetItemAsset(const PackageItemPtr& item);
  // Hands the item its asset (null: none), giving back the one it held. False, taking nothing, when the
  // package was removed or the item is not one of its own: the caller keeps the asset.
  bool SetItemAsset(const PackageItemPtr& item, engine::Object* asset, DestroyMethod method);
  // Gives back every asset its items hold, by their destroy methods. Fetches in flight still arrive.
  void UnloadAssets();

 private:
  static PackagePtr Register(PackagePtr p);
  void Build();
  // Whether the item is one of its own.
  bool Owns(const PackageItemPtr& item) const;
  Object* Make(const PackageItemPtr& item, int depth);
  Object* MakeNode(const NodeDesc& node, int depth, const std::string& where);
  PackageItemPtr Resolve(const NodeDesc& node, PackageItemType type, const std::string& where) const;

  PackageDesc desc_;
  std::string asset_path_;
  std::string prefix_;
  LoadResource load_;
  LoadResourceAsync load_async_;
  std::vector<PackageItemPtr> items_;
  bool removed_ = false;
};

}  // namespace ui
