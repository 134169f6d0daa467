// The text of an SDK result message: key=value pairs joined by "&", with no escaping. A value keeps every
// "=" after its key's first one. Header-only so that the fuzz target needs nothing else.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

using MessagePairs = std::map<std::string, std::string, std::less<>>;

// None for an empty message, a piece without "=" (an empty piece or a trailing "&" among them) and a
// key given twice: such a message is rejected whole.
inline std::optional<MessagePairs> ParseHostMessage(std::string_view msg) {
  if (msg.empty()) return std::nullopt;
  MessagePairs out;
  size_t start = 0;
  while (true) {
    size_t end = msg.find('&', start);
    std::string_view piece = msg.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    size_t eq = piece.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    if (!out.emplace(std::string(piece.substr(0, eq)), std::string(piece.substr(eq + 1))).second)
      return std::nullopt;
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

}  // namespace sdk
