/*
 * Registers the framing body stage, whose screen position and camera distance are bound as fields,
 * so scripts can tune them one by one.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/rig/VirtualCamera.h"
#include "platform/script/Binding.h"

namespace bindings {

using rig::FramingStage;

void RegisterFramingStage(script::State& s, const char* name) {
  script::Class<FramingStage>(s, "", name)
      .Base<rig::BodyStage>()
      .Field<&FramingStage::screenX>("screenX")
      .Field<&FramingStage::screenY>("screenY")
      .Field<&FramingStage::cameraDistance>("cameraDistance");
}

}  // namespace bindings
