// Emoji markup: a tag parser (platform/ui/TagParser.h) whose tags ":<name>" become inline images of the
// items of one UI package. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/TagParser.h"

class EmojiParser : public ui::TagParser {
 public:
  // The shared parser, made on first use.
  static const std::shared_ptr<EmojiParser>& inst();

  // The package whose items every tag of this parser shows: the last registration's, for all its tags.
  std::string name;

  // Sets `name` and registers the tag ":" + ss (replacing its earlier handler). Tag [:Smile] or
  // [/:Smile] then becomes <img src='<URL of item "smile" of package `name`>'/> ("" for no such item).
  void addEmojiParser(const std::string& ss, const std::string& packageName);

 private:
  std::string OnTag(const std::string& tagName) const;
};
