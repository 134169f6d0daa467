#include "bindings/engine/EngineTypes.h"
#include "platform/rig/VirtualCamera.h"
#include "platform/script/Binding.h"

// The lens crosses as a table of its fields, as templates spell them.
template <>
struct script::Record<rig::LensSettings> {
  static constexpr const char* name = "LensSettings";
  static constexpr auto fields = std::tuple{script::RecordField<&rig::LensSettings::FieldOfView>("FieldOfView"),
                                            script::RecordField<&rig::LensSettings::OrthographicSize>("OrthographicSize"),
                                            script::RecordField<&rig::LensSettings::NearClipPlane>("NearClipPlane"),
                                            script::RecordField<&rig::LensSettings::FarClipPlane>("FarClipPlane")};
};

namespace bindings {

using rig::VirtualCamera;

void RegisterVirtualCamera(script::State& s, const char* name) {
  script::Class<VirtualCamera>(s, "", name)
      .Base<engine::ScriptComponent>()
      .Prop<&VirtualCamera::follow, &VirtualCamera::SetFollow>("Follow")
      .Prop<&VirtualCamera::lookAt, &VirtualCamera::SetLookAt>("LookAt")
      .Field<&VirtualCamera::priority>("Priority")
      .Field<&VirtualCamera::lens>("Lens");
}

}  // namespace bindings
