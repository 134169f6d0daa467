// Script registration of ZVTimelineLinstener. A handler made with a table gets the table first, then the
// event and its text; assigning a script function to `linstener` makes such a handler without a table.
#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "skill/ZVTimelineLinstener.h"

namespace bindings {

using skill::ZVTimelineLinstener;

void RegisterZVTimelineLinstener(script::State& s) {
  script::Class<ZVTimelineLinstener>(s, "", "ZVTimelineLinstener")
      .Base<engine::ScriptComponent>()
      .Func<&ZVTimelineLinstener::OnTimelineEvent>("OnTimelineEvent")
      .Field<&ZVTimelineLinstener::linstener>("linstener")
      .Func<script::Defaults<&script::MakeDelegate<void(ZVTimelineLinstener::LuaEvent, std::string)>, nullptr>>(
          "VoidDelegate");
}

}  // namespace bindings
