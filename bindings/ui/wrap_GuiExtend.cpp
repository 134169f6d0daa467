// Script registration of the GuiExtend static library: UI packages by address and their load state
// (ui/GuiExtend.h).
#include "bindings/Bindings.h"
#include "platform/engine/Log.h"
#include "platform/script/Binding.h"
#include "ui/GuiExtend.h"

namespace bindings {

namespace {
ui::PackagePtr addByAddr(script::NotNil<std::string, "name"> name) { return GuiExtend::AddPackageByAddr(*name); }
void addAsync(script::NotNil<std::string, "name"> name, std::function<void(ui::PackagePtr)> callback) {
  GuiExtend::AddPackageAsync(*name, std::move(callback));
}
// Any value may be given back; only an engine object can be an asset.
void releaseOther(script::Ref value) {
  engine::Log::Warning(std::string("GuiExtend.ReleaseGuiAsset: a ") + value.TypeName() + " is no asset");
}
bool checkComponent(script::NotNil<ui::Component*, "component"> c) { return GuiExtend::CheckInAsyncLoad(**c); }
bool checkPackage(const ui::Package& p) { return GuiExtend::CheckInAsyncLoad(p); }
}  // namespace

void RegisterGuiExtend(script::State& s) {
  script::Library<GuiExtend>(s, "", "GuiExtend")
      .Func<&addByAddr>("AddPackageByAddr")
      .Func<&addAsync>("AddPackageAsync")
      .Func<&GuiExtend::ReleaseGuiAsset, &releaseOther>("ReleaseGuiAsset")
      .Func<&GuiExtend::InitGuiSetting>("InitGuiSetting")
      .Func<&checkComponent, &checkPackage>("CheckInAsyncLoad")
      .StaticProp<&GuiExtend::uiAddrPrefix, &GuiExtend::SetUiAddrPrefix>("uiAddrPrefix");
}

}  // namespace bindings
