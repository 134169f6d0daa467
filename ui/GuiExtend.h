// The loading side of GuiExtend: how the UI toolkit (platform/ui) fetches package descriptions and
// resources from the asset catalog, how it gives assets back, and whether a package still waits for
// asynchronous resources. All static; main thread only (the catalog's completions run there too).
//
// Addresses. The UI address of a name is the invariant lower-casing of uiAddrPrefix + name.
// `uiAddrPrefix` starts, at first use, as the setting keys::kAddressPrefix ("ui.address_prefix", default
// "ui/"; SettingsKeys.h); scripts may change it. A package description lies at the UI address of the
// package name + the toolkit's description suffix "_desc" (ui::Package::kDescriptionSuffix), so package
// Main is read from "ui/main_desc" and its atlas file atlas0.png from "ui/main_atlas0".
//
// Calling order for scripts: ZVAssetCatalog.Init, then InitGuiSetting once, then add packages.
//
// The view side: small operations over the toolkit's objects (platform/ui). Each misuse throws
// std::invalid_argument (or std::out_of_range) naming the operation, before anything changes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Object.h"
#include "platform/ui/Package.h"

class GuiExtend {
 public:
  static std::string uiAddrPrefix();
  static void SetUiAddrPrefix(std::string prefix);
  static std::string UIAddress(std::string_view name);

  // The toolkit's add by path with `name` and the synchronous hook: the package already added under
  // exactly that path, or one read now through ZVAssetCatalog.LoadAsset (whose errors reach the caller;
  // nothing is added then).
  static ui::PackagePtr AddPackageByAddr(const std::string& name);
  // Loads the description asynchronously from the catalog, adds the package from its bytes with `name` as
  // the asset name prefix and the asynchronous hook, then calls `callback` (may be empty) with it. Each
  // call adds the package again. A failed load or a description that cannot be read adds nothing, calls
  // nothing and is logged.
  static void AddPackageAsync(const std::string& name, std::function<void(ui::PackagePtr)> callback);
  // Installs ReleaseGuiAsset as the toolkit's custom destroy hook for sounds and, when it is not in the
  // list already, for textures: a second call changes nothing.
  static void InitGuiSetting();
  // Releases the asset to the catalog (release by object); none is ignored.
  static void ReleaseGuiAsset(engine::Object* asset);
  // Whether an atlas item of the package has its inAsyncLoad set.
  static bool CheckInAsyncLoad(const ui::Package& package);
  // The same for the package of the component's package item, then for each package its dependencies
  // name (not theirs in turn). Throws std::invalid_argument for a component without a package item (or
  // whose package is gone) and for a package with a dependency entry that has no "name".
  static bool CheckInAsyncLoad(const ui::Component& component);

  // ---- the view side

  // Its index in its parent.
  static int GetIndex(ui::Object* obj);
  // The ancestor directly under the UI root (the root itself for a child of the root; the topmost
  // ancestor outside the root).
  static ui::Object* GetRootView(ui::Object* obj);
  // GetRootView of the root's touch target; null without one.
  static ui::Object* GetTouchView();
  // Swaps the two when `back` is in front of `forward`, so that `forward` ends in front.
  static void SwapChildForOrder(ui::Component* parent, ui::Object* back, ui::Object* forward);
  static void MoveToFront(ui::Object* child);
  // The loader's wrap target at the loader's size, truncated to whole pixels.
  static void SetWrapTarget(ui::Loader3D* loader, engine::GameObject* target, bool clone);
  // Centres the object in the pane's view as far as the scrollable range allows.
  static void ScrollToCenter(ui::ScrollPane* pane, ui::Object* obj, bool animate);
  // The index of the in-view child nearest the view's centre along the scrolling direction (horizontal
  // when the content is wider than the view); -1 without children or in-view children. A tie goes to
  // the lower index. Throws for a component without a scroll pane.
  static int GetCenterChildIndex(ui::Component& component);
  // Adds a touch-end listener that jumps to the centre child (each call adds one); nothing without a
  // scroll pane.
  static void SnapToCenter(ui::Component& component);
  // To the first item, then each child i fades in from alpha 0 over `duration` after i x `delay` seconds.
  static void GListTweenAlpha(ui::List* list, float delay, float duration);
  // To the first item, then each child i with a transition 0 is hidden and plays it once after i x `delay`
  // seconds. Every child must be a component (checked before anything moves).
  static void GListTweenTrans(ui::List* list, float delay);
  // The width of the whole columns that fit (at least one) plus `allowance`. Throws when item width + gap
  // is not above 0.
  static void GListFixedWidth(ui::List* list, int allowance);
  static void TweenFillAmount(ui::Image* image, float value, float duration);
  // A round-ended line as high as the image through positions[0] and positions[1] (further ones are
  // ignored); fewer than two throw.
  static void ImageLineMesh(ui::Image* image, const std::vector<engine::Vector2>& positions);
  // A new component from the component's package item with the component's visible state copied in.
  static ui::Component* CopyPackageItem(ui::Component& component);
  // Copies icons, titles, texts and URLs, then down the children and the controllers' selected indexes.
  // Both trees are checked first (kinds, child counts, controller counts): a mismatch changes nothing.
  static void CopyFrom(ui::Object* dest, ui::Object* source);
  // Moves the object through `via` to `end` (a smooth curve) over `time` seconds.
  static tween::TweenerPtr TweenBezier(ui::Object* obj, engine::Vector2 via, engine::Vector2 end, float time);
  // The skeleton at the size of its data's bounds, anchored at their far corner. Throws for an asset
  // without skeleton data.
  static void SetSkeletonAnimation(ui::Loader3D* loader, skeleton::SkeletonDataAsset* asset, bool cloneMaterial);

  // The toolkit's hooks.
  static engine::Object* _loadFromCatalog(const std::string& name, const std::string& extension,
                                          std::string_view type, ui::DestroyMethod& destroyMethod);
  static void asyncLoadFromAddr(const std::string& name, const std::string& extension, std::string_view type,
                                const ui::PackageItemPtr& item);
};
