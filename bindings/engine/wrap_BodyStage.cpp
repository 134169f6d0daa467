/*
 * Registers the body stage with no members of its own, as the base of the follow-offset and
 * framing stages.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/rig/VirtualCamera.h"
#include "platform/script/Binding.h"

namespace bindings {

void RegisterBodyStage(script::State& s, const char* name) {
  script::Class<rig::BodyStage>(s, "", name).Base<engine::Behaviour>();
}

}  // namespace bindings
