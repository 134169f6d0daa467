// Script registration of UiPackage: the UI toolkit's packages (platform/ui/Package.h) and their registry,
// through which scripts find, remove and make components of the packages GuiExtend added.
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/ui/Object.h"
#include "platform/ui/Package.h"

namespace bindings {

using ui::Package;

namespace {
ui::Object* createObject(const std::string& pkgName, const std::string& resName) {
  return Package::CreateObject(pkgName, resName);
}
}  // namespace

void RegisterUiPackage(script::State& s, const char* name) {
  script::Class<Package>(s, "", name)
      .ReadOnly<&Package::id>("id")
      .ReadOnly<&Package::name>("name")
      .ReadOnly<&Package::assetPath>("assetPath")
      .Func<&Package::GetItems>("GetItems")
      .Func<&Package::GetItemByName>("GetItemByName")
      .Func<&Package::UnloadAssets>("UnloadAssets")
      .Func<&Package::GetById>("GetById")
      .Func<&Package::GetByName>("GetByName")
      .Func<&Package::RemovePackage>("RemovePackage")
      .Func<&createObject>("CreateObject")
      .Func<&Package::GetItemURL>("GetItemURL");
}

}  // namespace bindings
