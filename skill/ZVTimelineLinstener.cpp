/*
 * Declares the listener's component kind and forwards each event to the handler set at that
 * moment.
 */
#include "skill/ZVTimelineLinstener.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"

namespace skill {

namespace {
const engine::DeclareKind<ZVTimelineLinstener> kListenerKind(
    "ZVTimelineLinstener", engine::Fields<ZVTimelineLinstener>().Add<&engine::Behaviour::SetEnabled>("enabled").table);
}

ZVTimelineLinstener::~ZVTimelineLinstener() = default;

void ZVTimelineLinstener::OnTimelineEvent(LuaEvent ev, std::string args) {
  // Without a handler the event is dropped, not kept for a later one.
  if (linstener) linstener(ev, std::move(args));
}

}  // namespace skill
