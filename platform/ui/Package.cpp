/*
 * Keeps the registry of UI packages, fetches their resources through hooks and builds object trees
 * from their component items. Both AddPackage overloads read a description and pass through
 * Register, which builds the items before the package can be found. CreateObject enters the mutual
 * recursion of Make and MakeNode, where image nodes trigger GetItemAsset on the package that owns
 * the image. An asset enters an item only through SetItemAsset and leaves through GiveBack. The
 * registry, the CustomDestroy hooks and the items' asset state are shared without locks, and hooks
 * may call back in, so state is updated before they run.
 */
#include "platform/ui/Package.h"

#include <algorithm>
#include <stdexcept>

#include "platform/catalog/Assets.h"
#include "platform/engine/Log.h"
#include "platform/ui/Object.h"

namespace ui {

namespace {

// Oldest first; look-ups search from the newest.
std::vector<PackagePtr>& Registry() {
  // Built on first use, so the registry exists even for a caller that runs during static
  // initialisation.
  static std::vector<PackagePtr> packages;
  return packages;
}

template <class Pred>
PackagePtr FindNewest(Pred pred) {
  auto& r = Registry();
  for (auto it = r.rbegin(); it != r.rend(); ++it)
    if (pred(**it)) return *it;
  return nullptr;
}

std::string_view TypeOf(PackageItemType t) {
  switch (t) {
    case PackageItemType::Atlas: return "Texture2D";
    case PackageItemType::Sound: return "AudioClip";
    case PackageItemType::Skeleton: return "SkeletonDataAsset";
    default: return "TextAsset";
  }
}

// The extension of the file name (from its last '.' after its last '/'), "" for none.
std::string ExtensionOf(const std::string& file) {
  const size_t dot = file.rfind('.');
  const size_t slash = file.rfind('/');
  // A dot before the last slash belongs to a folder: "v1.2/hero" gives "", while "v1.2/hero.png"
  // gives ".png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return file.substr(dot);
}

void GiveBack(PackageItemType type, engine::Object* asset, DestroyMethod method) {
  if (!asset) return;
  switch (method) {
    case DestroyMethod::None:
      return;
    case DestroyMethod::Custom:
      if (type == PackageItemType::Atlas) {
        auto hooks = CustomDestroy::textures;  // a hook may change the list
        for (auto& h : hooks)
          if (h) h(asset);
      } else if (type == PackageItemType::Sound && CustomDestroy::sound) {
        // Called through a copy, since the hook may replace CustomDestroy::sound while it is
        // running.
        auto hook = CustomDestroy::sound;
        hook(asset);
      }
      return;
    default:
      engine::Object::DestroyImmediate(asset);
  }
}

[[noreturn]] void NestTooDeep(const std::string& where) {
  throw PackageError("component " + where + ": objects nest deeper than " + std::to_string(kMaxNodeDepth) +
                     " levels");
}

}  // namespace

// ---- registry

PackagePtr Package::Register(PackagePtr p) {
  // Build hands out weak_from_this, so it can run only once a shared_ptr owns the package, not in
  // the constructor. It comes before the push so that a look-up never meets a package without its
  // items.
  p->Build();
  Registry().push_back(p);
  return p;
}

PackagePtr Package::AddPackage(const std::string& assetPath, LoadResource loadFunc) {
  // Packages added from bytes have an empty path and are skipped, so an empty assetPath never
  // matches one of them. On a match the new hook is dropped and the package keeps its first one.
  if (PackagePtr p = FindNewest([&](const Package& q) { return !q.asset_path_.empty() && q.asset_path_ == assetPath; }))
    return p;
  if (!loadFunc) throw std::invalid_argument("AddPackage: no resource hook for " + assetPath);
  DestroyMethod method = DestroyMethod::Destroy;
  engine::Object* asset = loadFunc(assetPath + std::string(kDescriptionSuffix), ".bytes", "TextAsset", method);
  // The cast gives null both for a null asset and for one of another type, so one test covers
  // both.
  const auto* text = dynamic_cast<const catalog::TextAsset*>(asset);
  if (!text || text->bytes().empty()) throw PackageError("package cannot be loaded: " + assetPath);
  auto p = std::make_shared<Package>(ReadPackageDescription(text->bytes(), assetPath));
  p->asset_path_ = assetPath;
  p->prefix_ = assetPath;
  p->load_ = std::move(loadFunc);
  return Register(std::move(p));
}

PackagePtr Package::AddPackage(std::string_view descData, const std::string& assetNamePrefix,
                               LoadResourceAsync loadFunc) {
  if (descData.empty()) throw PackageError("package cannot be loaded: " + assetNamePrefix);
  if (!loadFunc) throw std::invalid_argument("AddPackage: no resource hook for " + assetNamePrefix);
  auto p = std::make_shared<Package>(ReadPackageDescription(descData, assetNamePrefix));
  p->prefix_ = assetNamePrefix;
  p->load_async_ = std::move(loadFunc);
  return Register(std::move(p));
}

PackagePtr Package::GetById(std::string_view id) {
  return FindNewest([&](const Package& p) { return p.id() == id; });
}

PackagePtr Package::GetByName(std::string_view name) {
  return FindNewest([&](const Package& p) { return p.name() == name; });
}

void Package::RemovePackage(std::string_view idOrName) {
  // An id match wins over a name match, even when the package of that name is newer.
  PackagePtr p = GetById(idOrName);
  if (!p) p = GetByName(idOrName);
  if (!p) throw PackageError("no package " + std::string(idOrName) + " to remove");
  auto& r = Registry();
  // Erases this very package, not its id, so an older one registered under the same id or name
  // becomes the one that look-ups find.
  r.erase(std::find(r.begin(), r.end(), p));
  // Set before the unload, so that a destroy hook calling back into the package can neither fetch
  // nor hand over an asset. The local pointer keeps the package alive until the unload is done.
  p->removed_ = true;
  p->UnloadAssets();
}

void Package::RemoveAllPackages() {
  // The list is taken out first, because a destroy hook may add or remove packages during the
  // loop. A package added then lands in the emptied registry and stays there.
  auto all = std::move(Registry());
  Registry().clear();
  for (auto& p : all) {
    p->removed_ = true;
    p->UnloadAssets();
  }
}

std::vector<PackagePtr> Package::GetPackages() { return Registry(); }

Object* Package::CreateObject(std::string_view pkgName, std::string_view resName) {
  PackagePtr p = GetByName(pkgName);
  if (!p) {
    engine::Log::Warning("ui: no package " + std::string(pkgName) + " to create " + std::string(resName) + " from");
    return nullptr;
  }
  return p->CreateObject(resName);
}

std::string Package::GetItemURL(std::string_view pkgName, std::string_view resName) {
  PackagePtr p = GetByName(pkgName);
  PackageItemPtr item = p ? p->GetItemByName(resName) : nullptr;
  return item ? "pkg://" + p->id() + "/" + item->id() : std::string();
}

PackageItemPtr Package::GetItemByURL(std::string_view url) {
  constexpr std::string_view scheme = "pkg://";
  if (!url.starts_with(scheme)) return nullptr;
  url.remove_prefix(scheme.size());
  const size_t slash = url.find('/');
  if (slash == std::string_view::npos) return nullptr;
  PackagePtr p = GetById(url.substr(0, slash));
  return p ? p->GetItem(url.substr(slash + 1)) : nullptr;
}

// ---- the package's items

void Package::Build() {
  items_.reserve(desc_.items.size());
  for (ItemDesc& d : desc_.items) {
    auto item = std::make_shared<PackageItem>(std::move(d));
    // A weak link, since the package already owns its items and a strong one back would keep both
    // alive for good.
    item->owner_ = weak_from_this();
    items_.push_back(std::move(item));
  }
  desc_.items.clear();
  // A second pass, because an image may stand before its atlas in the description. An atlas id
  // that matches no item leaves the link null.
  for (auto& item : items_)
    if (item->type() == PackageItemType::Image && !item->desc_.atlas.empty()) item->atlas_ = GetItem(item->desc_.atlas);
}

// An item whose package is gone locks to null and so belongs to no package.
bool Package::Owns(const PackageItemPtr& item) const { return item && item->owner_.lock().get() == this; }

PackageItemPtr Package::GetItem(std::string_view id) const {
  for (const auto& i : items_)
    if (i->id() == id) return i;
  return nullptr;
}

PackageItemPtr Package::GetItemByName(std::string_view name) const {
  for (const auto& i : items_)
    if (i->name() == name) return i;
  return nullptr;
}

engine::Object* Package::GetItemAsset(const PackageItemPtr& item) {
  if (!Owns(item))
    throw std::invalid_argument("GetItemAsset: the item is not one of package " + name() + "'s");
  switch (item->type()) {
    case PackageItemType::Component:
      return nullptr;
    case PackageItemType::Image:
      // An image holds no asset of its own here; the call recurses into its atlas, so images cut
      // from one atlas share a single fetch.
      return item->atlas_ ? GetItemAsset(item->atlas_) : nullptr;
    default:
      break;
  }
  if (engine::Object* a = item->asset()) return a;
  if (item->requested_ || removed_) return nullptr;  // a removed package fetches nothing
  const std::string& file = item->file();
  const std::string ext = ExtensionOf(file);
  std::string name;
  // With prefix "ui/main/Bag", a skeleton file "hero.json" is asked for as "ui/main/hero.json",
  // while an atlas file "a0.png" becomes "ui/main/Bag_a0". The extension is passed separately in
  // both cases.
  if (item->type() == PackageItemType::Skeleton) {
    const size_t slash = prefix_.rfind('/');
    name = (slash == std::string::npos ? std::string() : prefix_.substr(0, slash + 1)) + file;
  } else {
    name = prefix_ + "_" + file.substr(0, file.size() - ext.size());
  }
  const std::string_view type = TypeOf(item->type());
  if (load_) {
    DestroyMethod method = DestroyMethod::Destroy;
    engine::Object* asset = load_(name, ext, type, method);
    SetItemAsset(item, asset, method);
    return item->asset();
  }
  // Set before the hook runs, because SetItemAsset clears it. Set afterwards, it would stay true
  // when the hook delivers within the call, and block later fetches.
  item->requested_ = true;
  PackagePtr keep = shared_from_this();  // the hook may hand the asset over at once
  load_async_(name, ext, type, item);
  return item->asset();
}

bool Package::SetItemAsset(const PackageItemPtr& item, engine::Object* asset, DestroyMethod method) {
  if (removed_ || !Owns(item)) return false;
  item->requested_ = false;
  // The old asset and its method are read before they are overwritten, and given back only once
  // the new one is in place. Handing over the same asset again just updates the method and
  // destroys nothing.
  engine::Object* old = item->asset();
  const DestroyMethod oldMethod = item->destroy_method_;
  item->asset_ = engine::Ref<engine::Object>(asset);
  item->destroy_method_ = method;
  if (old && old != asset) GiveBack(item->type(), old, oldMethod);
  return true;
}

void Package::UnloadAssets() {
  for (auto& item : items_) {
    engine::Object* a = item->asset();
    // Cleared before the asset is given back, so a destroy hook that looks at the item does not
    // find the asset being destroyed. If the package is still registered, the next GetItemAsset
    // fetches anew.
    item->asset_ = nullptr;
    GiveBack(item->type(), a, item->destroy_method_);
  }
}

// ---- objects

Object* Package::CreateObject(std::string_view resName) {
  PackageItemPtr item = GetItemByName(resName);
  if (!item || item->type() != PackageItemType::Component) {
    engine::Log::Warning("ui: package " + name() + " has no component " + std::string(resName));
    return nullptr;
  }
  return Make(item, 0);
}

Object* Package::CreateObject(const PackageItemPtr& item) {
  if (!Owns(item) || item->type() != PackageItemType::Component)
    throw std::invalid_argument("CreateObject: the item is not a component of package " + name());
  return Make(item, 0);
}

// `depth`: the levels of objects above the component's children, through the components of other
// packages too, which the reader could not follow.
Object* Package::Make(const PackageItemPtr& item, int depth) {
  const std::string where = name() + "/" + item->name();
  // A component without children may sit at the deepest level; one with children needs a level
  // more. This also ends a component that contains itself, even by way of another package, with a
  // PackageError instead of endless recursion. The check precedes the creation, so there is
  // nothing to dispose of.
  if (depth + (item->children().empty() ? 0 : 1) > kMaxNodeDepth) NestTooDeep(where);
  auto* c = engine::Resources::Create<Component>();
  try {
    c->SetName(item->name());
    c->SetSize(item->width(), item->height());
    c->SetPackageItem(item);
    for (const NodeDesc& n : item->children()) c->AddChild(MakeNode(n, depth + 1, where));
  } catch (...) {
    // Each level disposes of the object it made and rethrows, so a failure deep in the tree
    // unwinds without leaving a half-built component to the caller.
    c->Dispose();
    throw;
  }
  return c;
}

PackageItemPtr Package::Resolve(const NodeDesc& node, PackageItemType type, const std::string& where) const {
  // An empty package field means the package that holds the node; otherwise it is an id, not a
  // name. An item of the wrong type is treated like a missing one.
  PackagePtr from = node.pkg.empty() ? std::const_pointer_cast<Package>(shared_from_this()) : GetById(node.pkg);
  PackageItemPtr item = from ? from->GetItem(node.src) : nullptr;
  if (item && item->type() == type) return item;
  engine::Log::Warning("ui: " + where + ": no " + PackageItemTypeName(type) + " " + node.src + " in package " +
                       (node.pkg.empty() ? name() : node.pkg));
  return nullptr;
}

Object* Package::MakeNode(const NodeDesc& node, int depth, const std::string& where) {
  Object* obj = nullptr;
  if (node.type == "component" && !node.src.empty()) {
    PackageItemPtr item = Resolve(node, PackageItemType::Component, where);
    PackagePtr from = item ? item->owner() : nullptr;
    // Made by the item's own package, so that empty package fields inside it refer to that
    // package. The component takes the node's place and level: at depth 1 its children are made at
    // depth 2. An unresolved reference leaves an empty component, so the node keeps its name,
    // position and children.
    obj = from ? from->Make(item, depth) : engine::Resources::Create<Component>();
  } else {
    obj = FindNodeType(node.type)->make();
  }
  try {
    obj->SetName(node.name);
    obj->SetXY(node.x, node.y);
    // Without a size in the node, a component keeps the one Make gave it from its item.
    if (node.sized) obj->SetSize(node.width, node.height);
    if (node.type == "image" && !node.src.empty()) {
      if (PackageItemPtr item = Resolve(node, PackageItemType::Image, where)) {
        obj->SetPackageItem(item);
        // Called only to start the fetch; the result is ignored, as an asynchronous asset may
        // arrive later.
        if (PackagePtr from = item->owner()) from->GetItemAsset(item);
      }
    }
    if (!node.children.empty()) {
      if (depth + 1 > kMaxNodeDepth) NestTooDeep(where);
      // The cast is unchecked, so a node type that can carry children has to make a Component.
      auto* c = static_cast<Component*>(obj);
      for (const NodeDesc& n : node.children) c->AddChild(MakeNode(n, depth + 1, where));
    }
  } catch (...) {
    obj->Dispose();
    throw;
  }
  return obj;
}

}  // namespace ui
