// Script registration of the GuiExtend static library: UI packages by address and their load state, and
// the view operations (ui/GuiExtend.h), which are also methods of the toolkit types they extend. Every
// view operation refuses another argument count with "invalid arguments to method: GuiExtend.<name>".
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
constexpr auto kCheckComponent = static_cast<bool (*)(const ui::Component&)>(&GuiExtend::CheckInAsyncLoad);

using script::Defaults;
using script::Fraction;
constexpr Fraction kStagger{1, 5};  // 0.2 s between the children, and each child's fade

// The operations as methods, on the types of their first argument (subtypes inherit them).
void RegisterObjectMethods(script::State& s) {
  script::Class<ui::Object>::Extend(s)
      .Method<&GuiExtend::TweenBezier>("TweenBezier")
      .Method<&GuiExtend::CopyFrom>("CopyFrom")
      .Method<&GuiExtend::GetRootView>("GetRootView")
      .Method<&GuiExtend::GetIndex>("GetIndex");
  script::Class<ui::Component>::Extend(s)
      .Method<kCheckComponent>("CheckInAsyncLoad")
      .Method<&GuiExtend::CopyPackageItem>("CopyPackageItem")
      .Method<&GuiExtend::MoveToFront>("MoveToFront")
      .Method<&GuiExtend::SwapChildForOrder>("SwapChildForOrder")
      .Method<&GuiExtend::SnapToCenter>("SnapToCenter")
      .Method<&GuiExtend::GetCenterChildIndex>("GetCenterChildIndex");
  script::Class<ui::List>::Extend(s)
      .Method<Defaults<&GuiExtend::GListFixedWidth, 0>>("GListFixedWidth")
      .Method<Defaults<&GuiExtend::GListTweenTrans, kStagger>>("GListTweenTrans")
      .Method<Defaults<&GuiExtend::GListTweenAlpha, kStagger, kStagger>>("GListTweenAlpha");
  script::Class<ui::Image>::Extend(s)
      .Method<&GuiExtend::ImageLineMesh>("ImageLineMesh")
      .Method<&GuiExtend::TweenFillAmount>("TweenFillAmount");
  script::Class<ui::Loader3D>::Extend(s)
      .Method<&GuiExtend::SetSkeletonAnimation>("SetSkeletonAnimation")
      .Method<Defaults<&GuiExtend::SetWrapTarget, false>>("SetWrapTarget");
  script::Class<ui::ScrollPane>::Extend(s).Method<Defaults<&GuiExtend::ScrollToCenter, false>>("ScrollToCenter");
}
}  // namespace

void RegisterGuiExtend(script::State& s) {
  script::Library<GuiExtend>(s, "", "GuiExtend")
      .Func<&addByAddr>("AddPackageByAddr")
      .Func<&addAsync>("AddPackageAsync")
      .Func<&GuiExtend::ReleaseGuiAsset, &releaseOther>("ReleaseGuiAsset")
      .Func<&GuiExtend::InitGuiSetting>("InitGuiSetting")
      .Func<&checkComponent, &checkPackage>("CheckInAsyncLoad")
      .StaticProp<&GuiExtend::uiAddrPrefix, &GuiExtend::SetUiAddrPrefix>("uiAddrPrefix")
      .Func<Defaults<&GuiExtend::GetIndex>>("GetIndex")
      .Func<Defaults<&GuiExtend::GetRootView>>("GetRootView")
      .Func<Defaults<&GuiExtend::GetTouchView>>("GetTouchView")
      .Func<Defaults<&GuiExtend::SwapChildForOrder>>("SwapChildForOrder")
      .Func<Defaults<&GuiExtend::MoveToFront>>("MoveToFront")
      .Func<Defaults<&GuiExtend::SetWrapTarget, false>>("SetWrapTarget")
      .Func<Defaults<&GuiExtend::ScrollToCenter, false>>("ScrollToCenter")
      .Func<Defaults<&GuiExtend::GListTweenAlpha, kStagger, kStagger>>("GListTweenAlpha")
      .Func<Defaults<&GuiExtend::GListTweenTrans, kStagger>>("GListTweenTrans")
      .Func<Defaults<&GuiExtend::GListFixedWidth, 0>>("GListFixedWidth")
      .Func<Defaults<&GuiExtend::TweenFillAmount>>("TweenFillAmount")
      .Func<Defaults<&GuiExtend::ImageLineMesh>>("ImageLineMesh")
      .Func<Defaults<&GuiExtend::CopyPackageItem>>("CopyPackageItem")
      .Func<Defaults<&GuiExtend::CopyFrom>>("CopyFrom")
      .Func<Defaults<&GuiExtend::TweenBezier>>("TweenBezier")
      .Func<Defaults<&GuiExtend::SetSkeletonAnimation>>("SetSkeletonAnimation");
  RegisterObjectMethods(s);
}

}  // namespace bindings
