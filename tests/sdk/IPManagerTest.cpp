// Local address selection over an injected interface list, and the operating system's own list.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <system_error>

#include "sdk/IPManager.h"
#include "sdk/Network.h"
#include "tests/sdk/NetworkFake.h"

namespace {

using sdk::ADDRESSFAM;
using sdk::AddressKind;
using sdk::IPManager;
using sdk::NetworkInterface;

// Runs address selection against an injected interface list, then against the machine's own. A
// FakeNetwork installs itself as the current network query on construction and clears it on
// destruction, so IPManager reads whatever the test last stored in its fields. The SystemNetwork
// tests install no fake, so their results depend on the machine; they check the form of addresses
// and the presence of loopback instead of a fixed list.
constexpr AddressKind V4 = AddressKind::IPv4, V6 = AddressKind::IPv6, Other = AddressKind::Other;

TEST(IPManager, PicksTheLastMatchingAddressOfTheLastInterfaceThatHasOne) {
  struct Case {
    const char* name;
    std::vector<NetworkInterface> interfaces;
    bool ipv6;
    ADDRESSFAM family;
    // No value means the family is not supported at all; an empty string means the lookup ran and
    // nothing matched.
    std::optional<std::string> result;
  };
  const NetworkInterface lo{"lo", {{V4, "127.0.0.1"}, {V6, "::1"}}};
  // Two IPv6 addresses on one interface tell the last match from the first: taking the first would
  // give fe80::1.
  const NetworkInterface wlan{"wlan0", {{V4, "192.168.1.20"}, {V6, "fe80::1"}, {V6, "2001:db8::20"}}};
  const Case cases[] = {
      {"loopback listed first: the Wi-Fi address", {lo, wlan}, true, ADDRESSFAM::IPv4, "192.168.1.20"},
      {"loopback listed last: the loopback address", {wlan, lo}, true, ADDRESSFAM::IPv4, "127.0.0.1"},
      {"two IPv4 addresses: the second", {{"eth0", {{V4, "10.0.0.1"}, {V4, "10.0.0.2"}}}}, true,
       ADDRESSFAM::IPv4, "10.0.0.2"},
      {"IPv6: the last IPv6 of the last interface with one", {lo, wlan}, true, ADDRESSFAM::IPv6, "2001:db8::20"},
      {"a later interface without a match keeps the earlier result",
       {wlan, {"rmnet0", {{V6, "2001:db8::99"}}}}, true, ADDRESSFAM::IPv4, "192.168.1.20"},
      {"interfaces without addresses are walked too", {{"dummy0", {}}, lo, {"tun0", {{Other, "x"}}}}, true,
       ADDRESSFAM::IPv4, "127.0.0.1"},
      {"no interfaces", {}, true, ADDRESSFAM::IPv4, ""},
      {"no matching address", {{"lo", {{V6, "::1"}}}}, true, ADDRESSFAM::IPv4, ""},
      {"IPv6 without system support: none", {lo, wlan}, false, ADDRESSFAM::IPv6, std::nullopt},
      {"IPv4 without IPv6 support still answers", {lo, wlan}, false, ADDRESSFAM::IPv4, "192.168.1.20"},
      {"no IPv6 interfaces, with support: empty", {{"eth0", {{V4, "10.0.0.1"}}}}, true, ADDRESSFAM::IPv6, ""},
      {"a family other than the two matches nothing", {lo, wlan}, true, static_cast<ADDRESSFAM>(7), ""},
  };
  sdk_test::FakeNetwork net;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net.interfaces = c.interfaces;
    net.ipv6 = c.ipv6;
    EXPECT_EQ(IPManager::GetIP(c.family), c.result);
  }
  // The walk does not stop at lo, which also has a match for both families; wlan0 comes later and
  // overrides it.
  net.interfaces = {lo, wlan};
  EXPECT_EQ(IPManager::GetIpv4(), "192.168.1.20");
  EXPECT_EQ(IPManager::GetIpv6(), "2001:db8::20");
}

TEST(IPManager, AFailedInterfaceQueryIsAnError) {
  sdk_test::FakeNetwork net;
  net.fail = true;
  EXPECT_THROW(IPManager::GetIpv4(), std::system_error);
}

// inet_pton returns 1 only for well-formed text, 0 for malformed text and -1 for an unknown
// family. Sixteen bytes hold an IPv6 address, the larger of the two.
bool ParsesAs(int family, const std::string& text) {
  unsigned char buf[16];
  return inet_pton(family, text.c_str(), buf) == 1;
}

TEST(SystemNetwork, ListsTheMachinesInterfacesWithTheirAddressesInTextForm) {
  sdk::SystemNetwork sys;
  auto interfaces = sys.Interfaces();
  ASSERT_FALSE(interfaces.empty());
  bool loopback = false;
  for (const auto& itf : interfaces) {
    EXPECT_FALSE(itf.name.empty());
    for (const auto& a : itf.addresses) {
      if (a.kind == V4) {
        EXPECT_TRUE(ParsesAs(AF_INET, a.text)) << a.text;
      }
      if (a.kind == V6) {
        EXPECT_TRUE(ParsesAs(AF_INET6, a.text)) << a.text;
      }
      // Collected over the whole list, so neither the loopback interface's name nor its position
      // matters.
      loopback |= a.text == "127.0.0.1";
    }
  }
  EXPECT_TRUE(loopback);
  std::optional<std::string> v4 = IPManager::GetIpv4();  // the system's list: no fake installed
  // Stops before the dereference below. An empty string would pass here and fail the parse, so the
  // machine needs some IPv4 address; loopback is enough.
  ASSERT_TRUE(v4);
  EXPECT_TRUE(ParsesAs(AF_INET, *v4)) << *v4;
}

TEST(SystemNetwork, ResolvesNumericAddressesAndTheLocalHostsFile) {
  sdk::SystemNetwork sys;
  EXPECT_EQ(sys.Resolve("127.0.0.1"), std::vector<std::string>{"127.0.0.1"});
  EXPECT_EQ(sys.Resolve("::1"), std::vector<std::string>{"::1"});
  auto local = sys.Resolve("localhost");
  ASSERT_FALSE(local.empty());
  // Either family may come first, depending on how the machine maps the name.
  EXPECT_TRUE(local[0] == "127.0.0.1" || local[0] == "::1") << local[0];
}

}  // namespace
