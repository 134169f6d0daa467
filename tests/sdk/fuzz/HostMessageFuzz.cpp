// Host result messages: any text either parses into pairs that rebuild it exactly, or is rejected.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sdk/HostMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view msg(reinterpret_cast<const char*>(data), size);
  auto pairs = sdk::ParseHostMessage(msg);
  if (!pairs) return 0;
  if (msg.empty()) std::abort();
  size_t pieces = 1;
  for (char c : msg) pieces += c == '&';
  if (pairs->size() != pieces) std::abort();  // every piece is a pair, no key twice
  size_t length = pieces - 1;
  for (const auto& [key, value] : *pairs) {
    if (key.find_first_of("&=") != std::string::npos || value.find('&') != std::string::npos) std::abort();
    std::string piece = key + "=" + value;
    if (msg.find(piece) == std::string_view::npos) std::abort();
    length += piece.size();
  }
  if (length != msg.size()) std::abort();
  return 0;
}
