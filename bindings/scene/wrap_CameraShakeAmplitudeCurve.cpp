// Script registration of the enumeration ZVCameraShake.CameraShakeAmplitudeCurve.
#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "scene/ZVCameraShake.h"

namespace bindings {

using Curve = ZVCameraShake::CameraShakeAmplitudeCurve;

void RegisterCameraShakeAmplitudeCurve(script::State& s) {
  script::Enum<Curve>(s, "ZVCameraShake", "CameraShakeAmplitudeCurve")
      .Value("Constant", Curve::Constant)
      .Value("FadeInOut25", Curve::FadeInOut25)
      .Value("FadeInOut50", Curve::FadeInOut50)
      .Value("FadeInOut75", Curve::FadeInOut75);
}

}  // namespace bindings
