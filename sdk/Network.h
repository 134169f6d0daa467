// What the device bridge asks of the operating system's network layer: the interface list, whether IPv6
// is supported, and host-name lookup. Tests install their own answers with SetCurrent.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sdk {

enum class AddressKind { IPv4, IPv6, Other };

struct UnicastAddress {
  AddressKind kind = AddressKind::Other;
  std::string text;  // dotted decimal or colon-hexadecimal
};

struct NetworkInterface {
  std::string name;
  std::vector<UnicastAddress> addresses;  // in the system's order
};

class NetworkQuery {
 public:
  virtual ~NetworkQuery() = default;
  virtual bool SupportsIPv6() = 0;
  // Every interface in the system's order, whatever its kind or state. Throws std::system_error when
  // the system cannot list them.
  virtual std::vector<NetworkInterface> Interfaces() = 0;
  // The addresses a name lookup returns, in its order (a numeric address gives itself). Throws
  // std::system_error naming the host when the name does not resolve.
  virtual std::vector<std::string> Resolve(std::string_view hostname) = 0;

  // The operating system's (getifaddrs, getaddrinfo) unless a test installed another.
  static NetworkQuery& Current();
  // nullptr restores the operating system's; the caller keeps ownership.
  static void SetCurrent(NetworkQuery* query);
};

// The operating system's answers.
class SystemNetwork final : public NetworkQuery {
 public:
  bool SupportsIPv6() override;
  std::vector<NetworkInterface> Interfaces() override;
  std::vector<std::string> Resolve(std::string_view hostname) override;
};

}  // namespace sdk
