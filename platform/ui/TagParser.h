// The tag markup parser: text with tags in square brackets, "[name]", "[name=value]" and "[/name]",
// each replaced by what the handler registered for its name returns. Tag names match exactly; a tag
// without a handler, an empty name, and a "[" with no "]" before the next "[" or the end stay as
// written. The handler's text is not parsed again. What a handler throws ends the parse. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ui {

class TagParser : public std::enable_shared_from_this<TagParser> {
 public:
  // (tag name, closing tag, the value after "=": "" for none) -> the replacement text.
  using TagHandler = std::function<std::string(const std::string& tagName, bool end, const std::string& attr)>;

  virtual ~TagParser();

  std::string Parse(std::string_view text) const;

 protected:
  // By tag name; a later handler of the same name replaces the earlier one.
  std::unordered_map<std::string, TagHandler> handlers;
};

// The rich-text tag that shows a package item inline: <img src='<url>'/> (Package::GetItemURL).
std::string ImageTag(std::string_view url);

}  // namespace ui
