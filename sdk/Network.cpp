/*
 * Answers network questions from the operating system, with one replaceable instance that callers
 * reach through Current(). Each answer is read afresh and copied into strings and vectors before
 * the C library's list is released, so nothing returned points into that list. Failed listings and
 * look-ups throw, while a failed IPv6 probe is just a no.
 */
#include "sdk/Network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>

namespace sdk {

namespace {

NetworkQuery* g_current = nullptr;  // main thread only

std::string AddressText(const sockaddr* sa) {
  char buf[INET6_ADDRSTRLEN] = {};
  if (sa->sa_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(sa)->sin_addr, buf, sizeof buf);
  else if (sa->sa_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr, buf, sizeof buf);
  return buf;
}

}  // namespace

NetworkQuery& NetworkQuery::Current() {
  static SystemNetwork system;
  return g_current ? *g_current : system;
}

void NetworkQuery::SetCurrent(NetworkQuery* query) { g_current = query; }

// Opening a datagram socket sends nothing and only tests whether one can be created, so any
// failure, such as running out of descriptors, also reads as no support.
bool SystemNetwork::SupportsIPv6() {
  int fd = ::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::vector<NetworkInterface> SystemNetwork::Interfaces() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) throw std::system_error(errno, std::generic_category(), "getifaddrs");
  std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> hold(list, &::freeifaddrs);
  // getifaddrs gives one entry per (interface, address), all link-level entries first; the interfaces
  // are kept in the order their names first appear, each with its addresses in list order.
  std::vector<NetworkInterface> out;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    std::string name = a->ifa_name ? a->ifa_name : "";
    // Looked up again for each entry, because emplace_back can move the elements and leave an
    // older pointer dangling.
    NetworkInterface* itf = nullptr;
    for (auto& i : out)
      if (i.name == name) itf = &i;
    if (!itf) itf = &out.emplace_back(NetworkInterface{name, {}});
    // Checked after the interface is recorded, so one without an address still appears, with an
    // empty list.
    if (!a->ifa_addr) continue;
    int family = a->ifa_addr->sa_family;
    if (family == AF_INET)
      itf->addresses.push_back({AddressKind::IPv4, AddressText(a->ifa_addr)});
    else if (family == AF_INET6)
      itf->addresses.push_back({AddressKind::IPv6, AddressText(a->ifa_addr)});
  }
  return out;
}

std::vector<std::string> SystemNetwork::Resolve(std::string_view hostname) {
  std::string host(hostname);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;  // one entry per address, not one per socket type
  addrinfo* res = nullptr;
  int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &res);
  if (rc != 0) {
    // getaddrinfo returns its own codes, not errno values; only EAI_SYSTEM means that errno holds
    // the cause, so the others share EHOSTUNREACH.
    int code = rc == EAI_SYSTEM ? errno : EHOSTUNREACH;
    throw std::system_error(code, std::generic_category(),
                            "cannot resolve host \"" + host + "\": " + ::gai_strerror(rc));
  }
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> hold(res, &::freeaddrinfo);
  std::vector<std::string> out;
  for (addrinfo* a = res; a; a = a->ai_next)
    if (a->ai_addr && (a->ai_family == AF_INET || a->ai_family == AF_INET6)) out.push_back(AddressText(a->ai_addr));
  return out;
}

}  // namespace sdk
