// Script registration of ZVCameraShake. Add takes (amplitude, frequency, duration, target) with the
// curve FadeInOut25, or a sixth argument: a CameraShakeAmplitudeCurve value or an AnimationCurve (kept
// as it is, shared; nil is refused).
#include <memory>

#include "bindings/Bindings.h"
#include "platform/engine/AnimationCurve.h"
#include "platform/script/Binding.h"
#include "scene/ZVCameraShake.h"

namespace bindings {

using Target = ZVCameraShake::CameraShakeTarget;
using Curve = ZVCameraShake::CameraShakeAmplitudeCurve;

namespace {
void addNamed(ZVCameraShake& shake, float amplitude, float frequency, float duration, Target target, Curve curve) {
  shake.Add(amplitude, frequency, duration, target, curve);
}
void addCurve(ZVCameraShake& shake, float amplitude, float frequency, float duration, Target target,
              script::NotNil<std::shared_ptr<engine::AnimationCurve>, "curve"> curve) {
  shake.Add(amplitude, frequency, duration, target, *curve);
}
}  // namespace

void RegisterZVCameraShake(script::State& s) {
  script::Class<ZVCameraShake>(s, "", "ZVCameraShake")
      .Base<engine::ScriptComponent>()
      .Method<script::Defaults<&addNamed, Curve::FadeInOut25>, &addCurve>("Add")
      .Field<&ZVCameraShake::smoothDampTime>("smoothDampTime");
}

}  // namespace bindings
