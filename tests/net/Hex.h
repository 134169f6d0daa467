// Byte arrays written out in tests: Hex({0xAE, 0, 0, 0, 2}).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace net_test {

inline std::vector<uint8_t> Hex(std::initializer_list<int> v) {
  std::vector<uint8_t> b;
  for (int x : v) b.push_back(static_cast<uint8_t>(x));
  return b;
}

}  // namespace net_test
