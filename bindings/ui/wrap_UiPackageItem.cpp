// Script registration of UiPackageItem: one item of a UI package (platform/ui/Package.h).
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/ui/Package.h"

namespace bindings {

using ui::PackageItem;

void RegisterUiPackageItem(script::State& s, const char* name) {
  script::Class<PackageItem>(s, "", name)
      .ReadOnly<&PackageItem::owner>("owner")
      .ReadOnly<&PackageItem::type>("type")
      .ReadOnly<&PackageItem::id>("id")
      .ReadOnly<&PackageItem::name>("name")
      .ReadOnly<&PackageItem::file>("file")
      .Field<&PackageItem::inAsyncLoad>("inAsyncLoad");
}

}  // namespace bindings
