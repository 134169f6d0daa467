#include "ui/EmojiParser.h"

#include "platform/engine/Utf8.h"
#include "platform/ui/Package.h"

const std::shared_ptr<EmojiParser>& EmojiParser::inst() {
  static const std::shared_ptr<EmojiParser> instance = std::make_shared<EmojiParser>();
  return instance;
}

void EmojiParser::addEmojiParser(const std::string& ss, const std::string& packageName) {
  name = packageName;
  // The handler reads `name` when it runs, so the latest registration's package holds for every tag.
  handlers[":" + ss] = [this](const std::string& tagName, bool, const std::string&) { return OnTag(tagName); };
}

std::string EmojiParser::OnTag(const std::string& tagName) const {
  const std::string item = engine::Utf8ToLowerInvariant(std::string_view(tagName).substr(1));
  return ui::ImageTag(ui::Package::GetItemURL(name, item));
}
