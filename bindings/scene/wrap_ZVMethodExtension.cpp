// Script registration of the ZVMethodExtension static library: the socket debug operation and its switch.
#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "scene/ZVMethodExtension.h"

namespace bindings {

namespace {

bool getLogSocketEv() { return ZVMethodExtension::logSocketEv.load(); }
void setLogSocketEv(bool on) { ZVMethodExtension::logSocketEv.store(on); }

}  // namespace

void RegisterZVMethodExtension(script::State& s) {
  script::Library<ZVMethodExtension>(s, "", "ZVMethodExtension")
      .Func<&ZVMethodExtension::DebugSocket>("DebugSocket")
      .StaticProp<&getLogSocketEv, &setLogSocketEv>("logSocketEv");
}

}  // namespace bindings
