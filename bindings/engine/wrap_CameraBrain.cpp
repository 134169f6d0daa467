/*
 * Lets scripts ask a camera brain for its output camera and its active virtual camera; both are
 * read-only, so neither can be switched by assignment.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/rig/CameraBrain.h"
#include "platform/script/Binding.h"

namespace bindings {

using rig::CameraBrain;

void RegisterCameraBrain(script::State& s, const char* name) {
  script::Class<CameraBrain>(s, "", name)
      .Base<engine::Behaviour>()
      .ReadOnly<&CameraBrain::OutputCamera>("OutputCamera")
      .ReadOnly<&CameraBrain::ActiveVirtualCamera>("ActiveVirtualCamera");
}

}  // namespace bindings
