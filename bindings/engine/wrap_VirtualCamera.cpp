#include "bindings/engine/EngineTypes.h"
#include "platform/rig/VirtualCamera.h"
#include "platform/script/Binding.h"

namespace bindings {

using rig::VirtualCamera;

void RegisterVirtualCamera(script::State& s, const char* name) {
  script::Class<VirtualCamera>(s, "", name)
      .Base<engine::ScriptComponent>()
      .Prop<&VirtualCamera::follow, &VirtualCamera::SetFollow>("Follow")
      .Prop<&VirtualCamera::lookAt, &VirtualCamera::SetLookAt>("LookAt")
      .Field<&VirtualCamera::priority>("Priority");
}

}  // namespace bindings
