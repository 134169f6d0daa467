#include "platform/ui/TagParser.h"

namespace ui {

TagParser::~TagParser() = default;

std::string TagParser::Parse(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t open = text.find('[', pos);
    if (open == std::string_view::npos) break;
    out.append(text.substr(pos, open - pos));
    // The tag runs to the first "]"; another "[" first makes this one plain text, and the scan goes on
    // from there, so every byte is looked at a bounded number of times.
    const size_t close = text.find_first_of("[]", open + 1);
    if (close == std::string_view::npos || text[close] == '[') {
      const size_t next = close == std::string_view::npos ? text.size() : close;
      out.append(text.substr(open, next - open));
      pos = next;
      continue;
    }
    std::string_view body = text.substr(open + 1, close - open - 1);
    const bool end = body.starts_with('/');
    if (end) body.remove_prefix(1);
    std::string_view name = body, attr;
    if (const size_t eq = body.find('='); eq != std::string_view::npos) {
      name = body.substr(0, eq);
      attr = body.substr(eq + 1);
    }
    auto h = name.empty() ? handlers.end() : handlers.find(std::string(name));
    if (h != handlers.end() && h->second)
      out += h->second(std::string(name), end, std::string(attr));
    else
      out.append(text.substr(open, close + 1 - open));
    pos = close + 1;
  }
  if (pos < text.size()) out.append(text.substr(pos));
  return out;
}

std::string ImageTag(std::string_view url) { return "<img src='" + std::string(url) + "'/>"; }

}  // namespace ui
