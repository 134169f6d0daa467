/*
 * Turns package names into lower-cased catalog addresses and feeds what lies there to the UI
 * toolkit. AddPackageByAddr and AddPackageAsync each hand the toolkit a hook, which it calls for
 * what it needs of the package. Both hooks mark their assets for custom destruction, which leads
 * back to ReleaseGuiAsset once InitGuiSetting has installed it, so that call belongs before the
 * first package. The addresses share one prefix, kept in a function-level static.
 */
#include "ui/GuiExtend.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "content/ZVAssetCatalog.h"
#include "platform/catalog/Catalog.h"
#include "platform/engine/Log.h"
#include "platform/engine/Utf8.h"
#include "ui/SettingsKeys.h"

namespace {

using catalog::Catalog;

// The setting is read while no prefix is held. An empty string set through SetUiAddrPrefix still
// counts as held, so it does not bring the setting back.
std::optional<std::string>& Prefix() {
  static std::optional<std::string> prefix;
  if (!prefix) prefix = engine::Settings::Get(ui::keys::kAddressPrefix);
  return prefix;
}

// A null package, as for a dependency name that finds none, counts as not loading.
bool InAsyncLoad(const ui::PackagePtr& p) { return p && GuiExtend::CheckInAsyncLoad(*p); }

}  // namespace

std::string GuiExtend::uiAddrPrefix() { return *Prefix(); }

void GuiExtend::SetUiAddrPrefix(std::string prefix) { Prefix() = std::move(prefix); }

std::string GuiExtend::UIAddress(std::string_view name) {
  return engine::Utf8ToLowerInvariant(uiAddrPrefix() + std::string(name));
}

engine::Object* GuiExtend::_loadFromCatalog(const std::string& name, const std::string&, std::string_view,
                                            ui::DestroyMethod& destroyMethod) {
  destroyMethod = ui::DestroyMethod::Custom;
  return content::ZVAssetCatalog::LoadAsset<engine::Object>(catalog::Key::Text(UIAddress(name)));
}

void GuiExtend::asyncLoadFromAddr(const std::string& name, const std::string&, std::string_view,
                                  const ui::PackageItemPtr& item) {
  // Raised before the request, so that a completion which runs at once still leaves the flag down.
  item->inAsyncLoad = true;
  // Kept for the log line: the prefix may have changed by the time the load ends.
  const std::string address = UIAddress(name);
  Catalog::LoadAssetAsync(catalog::Key::Text(address), catalog::kObjectType)
      ->OnCompleted([item, address](const catalog::Handle& h) {
        // Lowered on failure too, or CheckInAsyncLoad would report the package as loading for
        // good.
        item->inAsyncLoad = false;
        engine::Object* asset = h->Result();
        if (h->Status() != catalog::OperationStatus::Succeeded)
          engine::Log::Error("GuiExtend: cannot load " + address + ": " + h->OperationException());
        ui::PackagePtr owner = item->owner();
        // A package removed meanwhile would hold the asset for ever: it goes back to the catalog.
        if (!owner || !owner->SetItemAsset(item, asset, ui::DestroyMethod::Custom)) ReleaseGuiAsset(asset);
      });
}

ui::PackagePtr GuiExtend::AddPackageByAddr(const std::string& name) {
  return ui::Package::AddPackage(name, &GuiExtend::_loadFromCatalog);
}

void GuiExtend::AddPackageAsync(const std::string& name, std::function<void(ui::PackagePtr)> callback) {
  const std::string address = UIAddress(name + std::string(ui::Package::kDescriptionSuffix));
  Catalog::LoadAssetAsync(catalog::Key::Text(address), "TextAsset")
      ->OnCompleted([name, address, callback = std::move(callback)](const catalog::Handle& h) {
        // A result of another type gives null here and is treated as a failed load.
        const auto* text = dynamic_cast<const catalog::TextAsset*>(h->Result());
        if (h->Status() != catalog::OperationStatus::Succeeded || !text) {
          engine::Log::Error("GuiExtend: cannot load the package description " + address + ": " +
                             h->OperationException());
          return;
        }
        ui::PackagePtr p;
        // The caller of AddPackageAsync may have returned long ago, so a description that cannot
        // be read is logged here instead of throwing into the catalog's completion.
        try {
          p = ui::Package::AddPackage(text->bytes(), name, &GuiExtend::asyncLoadFromAddr);
        } catch (const std::exception& e) {
          engine::Log::Error(std::string("GuiExtend: ") + e.what());
          return;
        }
        if (!callback) return;
        // The package stays added when its callback throws; only the error is logged.
        try {
          callback(p);
        } catch (const std::exception& e) {
          engine::Log::Error("GuiExtend: the callback of AddPackageAsync(" + name + ") failed: " + e.what());
        }
      });
}

void GuiExtend::InitGuiSetting() {
  using Hook = ui::CustomDestroy::Hook;
  using Fn = void (*)(engine::Object*);
  ui::CustomDestroy::sound = &GuiExtend::ReleaseGuiAsset;
  auto& textures = ui::CustomDestroy::textures;
  // Twice in the list, every texture would be released twice, taking a reference of another load.
  const bool present = std::any_of(textures.begin(), textures.end(), [](const Hook& h) {
    // target gives a pointer only for a hook that holds a plain function pointer. A lambda that
    // wraps ReleaseGuiAsset would not be recognised, and the hook would be added beside it.
    const Fn* f = h.target<Fn>();
    return f && *f == &GuiExtend::ReleaseGuiAsset;
  });
  if (!present) textures.push_back(&GuiExtend::ReleaseGuiAsset);
}

void GuiExtend::ReleaseGuiAsset(engine::Object* asset) {
  if (asset) Catalog::Release(asset);
}

bool GuiExtend::CheckInAsyncLoad(const ui::Package& package) {
  const auto& items = package.GetItems();
  // Items of other types do not count, even while their flag is up.
  return std::any_of(items.begin(), items.end(), [](const ui::PackageItemPtr& i) {
    return i->type() == ui::PackageItemType::Atlas && i->inAsyncLoad;
  });
}

bool GuiExtend::CheckInAsyncLoad(const ui::Component& component) {
  const ui::PackageItemPtr& item = component.packageItem();
  ui::PackagePtr package = item ? item->owner() : nullptr;
  if (!package)
    throw std::invalid_argument("GuiExtend.CheckInAsyncLoad: component " + component.GetName() +
                                " has no package item");
  // Every entry is checked first, so that a bad one fails whatever the others' load state.
  for (const ui::Dependency& d : package->dependencies())
    if (!d.contains("name"))
      throw std::invalid_argument("GuiExtend.CheckInAsyncLoad: a dependency of package " + package->name() +
                                  " has no \"name\"");
  if (CheckInAsyncLoad(*package)) return true;
  for (const ui::Dependency& d : package->dependencies())
    if (InAsyncLoad(ui::Package::GetByName(d.at("name")))) return true;
  return false;
}
