// Script registration of the ZVMethodExtension static library: the socket debug operation and its switch
// (the socket stack's own, which ZVMethodExtension::logSocketEv names).
#include "bindings/Bindings.h"
#include "net/DebugStep.h"
#include "platform/script/Binding.h"
#include "platform/timeline/PlayableDirector.h"
#include "scene/ZVMethodExtension.h"

namespace bindings {

void RegisterZVMethodExtension(script::State& s) {
  script::Library<ZVMethodExtension>(s, "", "ZVMethodExtension")
      .Func<&ZVMethodExtension::DebugSocket>("DebugSocket")
      .StaticField<&Yorvu::Quorlin::SocketBase::SocketDebug::on>("logSocketEv");

  // Timeline players.
  script::Library<ZVMethodExtension>::Extend(s).Func<&ZVMethodExtension::SetSpeed>("SetSpeed");
  script::Class<timeline::PlayableDirector>::Extend(s).Method<&ZVMethodExtension::SetSpeed>("SetSpeed");
}

}  // namespace bindings
