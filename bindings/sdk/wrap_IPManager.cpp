/*
 * Lets scripts make an IPManager and ask it for an address, with separate calls for IPv4 and IPv6.
 */
#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "sdk/IPManager.h"

namespace bindings {

using sdk::IPManager;

void RegisterIPManager(script::State& s) {
  script::Class<IPManager>(s, "", "IPManager")
      .New<&script::Make<IPManager>>()
      .Func<&IPManager::GetIP>("GetIP")
      .Func<&IPManager::GetIpv4>("GetIpv4")
      .Func<&IPManager::GetIpv6>("GetIpv6");
}

}  // namespace bindings
