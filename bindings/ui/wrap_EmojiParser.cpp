// Script registration of EmojiParser: the emoji tag parser (ui/EmojiParser.h) over the toolkit's
// UiTagParser.
#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "ui/EmojiParser.h"

namespace bindings {

void RegisterEmojiParser(script::State& s) {
  script::Class<EmojiParser>(s, "", "EmojiParser")
      .Base<ui::TagParser>()
      .New<&script::Make<EmojiParser>>()
      .Func<&EmojiParser::addEmojiParser>("addEmojiParser")
      .StaticProp<&EmojiParser::inst>("inst");
}

}  // namespace bindings
