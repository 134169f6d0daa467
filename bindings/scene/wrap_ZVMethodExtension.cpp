// Script registration of the ZVMethodExtension static library: the socket debug operation and its switch.
#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "scene/ZVMethodExtension.h"

namespace bindings {

void RegisterZVMethodExtension(script::State& s) {
  script::Library<ZVMethodExtension>(s, "", "ZVMethodExtension")
      .Func<&ZVMethodExtension::DebugSocket>("DebugSocket")
      .StaticField<&ZVMethodExtension::logSocketEv>("logSocketEv");
}

}  // namespace bindings
