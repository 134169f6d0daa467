// A network layer with the interfaces, IPv6 support and name table a test gives it.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "sdk/Network.h"

namespace sdk_test {

// Answers network queries from public fields that a test may change between calls. Constructing
// one makes it the current query and destroying it leaves none set, so a nested instance would not
// restore the outer one.
class FakeNetwork final : public sdk::NetworkQuery {
 public:
  FakeNetwork() { sdk::NetworkQuery::SetCurrent(this); }
  ~FakeNetwork() override { sdk::NetworkQuery::SetCurrent(nullptr); }

  bool SupportsIPv6() override { return ipv6; }
  std::vector<sdk::NetworkInterface> Interfaces() override {
    if (fail) throw std::system_error(std::make_error_code(std::errc::permission_denied), "getifaddrs");
    return interfaces;
  }
  std::vector<std::string> Resolve(std::string_view hostname) override {
    auto it = names.find(std::string(hostname));
    // A name missing from the table throws; a name listed with no addresses returns an empty list
    // instead.
    if (it == names.end())
      throw std::system_error(std::make_error_code(std::errc::host_unreachable),
                              "cannot resolve host \"" + std::string(hostname) + "\"");
    return it->second;
  }

  bool ipv6 = true;
  bool fail = false;
  std::vector<sdk::NetworkInterface> interfaces;
  std::map<std::string, std::vector<std::string>> names;
};

}  // namespace sdk_test
