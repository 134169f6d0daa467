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
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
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

  // The toolkit's hooks.
  static engine::Object* _loadFromCatalog(const std::string& name, const std::string& extension,
                                          std::string_view type, ui::DestroyMethod& destroyMethod);
  static void asyncLoadFromAddr(const std::string& name, const std::string& extension, std::string_view type,
                                const ui::PackageItemPtr& item);
};
