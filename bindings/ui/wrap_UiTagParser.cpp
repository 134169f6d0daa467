// Script registration of UiTagParser: the base of the tag markup parsers (platform/ui/TagParser.h).
#include "bindings/engine/EngineTypes.h"
#include "platform/script/Binding.h"
#include "platform/ui/TagParser.h"

namespace bindings {

using ui::TagParser;

void RegisterUiTagParser(script::State& s, const char* name) {
  script::Class<TagParser>(s, "", name).Func<&TagParser::Parse>("Parse");
}

}  // namespace bindings
