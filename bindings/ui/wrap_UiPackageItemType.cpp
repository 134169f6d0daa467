// Script registration of the kinds of UI package items, seen as the values of UiPackageItem.type.
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/ui/Description.h"

namespace bindings {

using ui::PackageItemType;

void RegisterUiPackageItemType(script::State& s, const char* name) {
  script::HiddenEnum<PackageItemType>(s, "", name)
      .Value("Atlas", PackageItemType::Atlas)
      .Value("Image", PackageItemType::Image)
      .Value("Sound", PackageItemType::Sound)
      .Value("Component", PackageItemType::Component)
      .Value("Misc", PackageItemType::Misc)
      .Value("Skeleton", PackageItemType::Skeleton);
}

}  // namespace bindings
