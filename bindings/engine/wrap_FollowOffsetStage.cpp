/*
 * Registers the body stage that carries a followOffset, which scripts read and write as a field
 * with no setter named.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/rig/VirtualCamera.h"
#include "platform/script/Binding.h"

namespace bindings {

using rig::FollowOffsetStage;

void RegisterFollowOffsetStage(script::State& s, const char* name) {
  script::Class<FollowOffsetStage>(s, "", name)
      .Base<rig::BodyStage>()
      .Field<&FollowOffsetStage::followOffset>("followOffset");
}

}  // namespace bindings
