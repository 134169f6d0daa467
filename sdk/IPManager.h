// One local IP address of the device, for scripts: the last address of the wanted family over every
// network interface, in the system's order. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sdk {

enum class ADDRESSFAM : int32_t { IPv4 = 0, IPv6 = 1 };

class IPManager {
 public:
  // "" when no address matches (also for a family other than the two); none when IPv6 is asked for
  // and the system does not support it. A failed interface query throws std::system_error.
  static std::optional<std::string> GetIP(ADDRESSFAM Addfam);
  static std::optional<std::string> GetIpv4() { return GetIP(ADDRESSFAM::IPv4); }
  static std::optional<std::string> GetIpv6() { return GetIP(ADDRESSFAM::IPv6); }
};

}  // namespace sdk
