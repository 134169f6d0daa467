/*
 * Runs through the addresses of every interface that NetworkQuery::Current() lists and overwrites
 * the result at each match, so the loops must finish and the last match wins.
 */
#include "sdk/IPManager.h"

#include "sdk/Network.h"

namespace sdk {

std::optional<std::string> IPManager::GetIP(ADDRESSFAM Addfam) {
  NetworkQuery& net = NetworkQuery::Current();
  if (Addfam == ADDRESSFAM::IPv6 && !net.SupportsIPv6()) return std::nullopt;
  std::string result;
  for (const NetworkInterface& itf : net.Interfaces()) {
    for (const UnicastAddress& a : itf.addresses) {
      if ((Addfam == ADDRESSFAM::IPv4 && a.kind == AddressKind::IPv4) ||
          (Addfam == ADDRESSFAM::IPv6 && a.kind == AddressKind::IPv6))
        result = a.text;
    }
  }
  return result;
}

}  // namespace sdk
