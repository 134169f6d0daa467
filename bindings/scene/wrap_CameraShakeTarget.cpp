// Script registration of the enumeration ZVCameraShake.CameraShakeTarget.
#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "scene/ZVCameraShake.h"

namespace bindings {

using Target = ZVCameraShake::CameraShakeTarget;

void RegisterCameraShakeTarget(script::State& s) {
  script::Enum<Target>(s, "ZVCameraShake", "CameraShakeTarget")
      .Value("Position", Target::Position)
      .Value("Rotation", Target::Rotation);
}

}  // namespace bindings
