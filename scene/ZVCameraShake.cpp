/*
 * Adds up the running noise shakes and eases the object's local position and rotation toward the
 * sums. Add builds a Shake and queues it; Update steps the queue, drops the finished ones and
 * smooths toward the totals, with the smoothing velocities kept between frames. With no shakes
 * left the targets are zero, so the object settles at local position and rotation zero; a lasting
 * offset belongs on a parent.
 */
#include "scene/ZVCameraShake.h"

#include <cmath>
#include <stdexcept>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

using engine::AnimationCurve;
using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {

const engine::DeclareKind<ZVCameraShake> kKind("ZVCameraShake",
                                               engine::Fields<ZVCameraShake>()
                                                   .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                   .Add<&ZVCameraShake::smoothDampTime>("smoothDampTime")
                                                   .table);

// Flat at both ends and at the peak: 0 at age 0, 1 at age `peak`, 0 at age 1.
std::shared_ptr<AnimationCurve> FadeInOut(float peak) {
  return std::make_shared<AnimationCurve>(std::vector<engine::Keyframe>{{0, 0, 0, 0}, {peak, 1, 0, 0}, {1, 0, 0, 0}});
}

// The signed angle from `from` to `to` the short way round, in (-180, 180].
float DeltaDegrees(float from, float to) {
  // fmod keeps the sign of its first argument, hence the shift below. From 350 to 10, -340 becomes
  // 20; from 10 to 350, 340 becomes -20.
  float d = std::fmod(to - from, 360.0f);
  if (d < 0) d += 360.0f;
  return d > 180 ? d - 360 : d;
}

}  // namespace

ZVCameraShake::~ZVCameraShake() = default;

ZVCameraShake::Shake ZVCameraShake::Begin(float amplitude, float frequency, float duration, CameraShakeTarget target) {
  Shake s;
  s.amplitude = amplitude;
  s.frequency = frequency;
  s.duration = duration;
  s.timeRemaining = duration;
  s.target = target;
  // Drawn in this order, so that a seeded generator gives the same shake.
  s.perlinNoiseX.x = engine::Random::Range(-32, 32);
  s.perlinNoiseX.y = engine::Random::Range(-32, 32);
  s.perlinNoiseY.x = engine::Random::Range(-32, 32);
  s.perlinNoiseY.y = engine::Random::Range(-32, 32);
  s.perlinNoiseZ.x = engine::Random::Range(-32, 32);
  s.perlinNoiseZ.y = engine::Random::Range(-32, 32);
  return s;
}

void ZVCameraShake::Add(float amplitude, float frequency, float duration, CameraShakeTarget target,
                        CameraShakeAmplitudeCurve curve) {
  Shake s = Begin(amplitude, frequency, duration, target);
  switch (curve) {
    case CameraShakeAmplitudeCurve::Constant:
      s.amplitudeOverLifetimeCurve = std::make_shared<AnimationCurve>(AnimationCurve::Linear(0, 1, 1, 1));
      break;
    case CameraShakeAmplitudeCurve::FadeInOut25:
      s.amplitudeOverLifetimeCurve = FadeInOut(0.25f);
      break;
    case CameraShakeAmplitudeCurve::FadeInOut50:
      s.amplitudeOverLifetimeCurve = FadeInOut(0.5f);
      break;
    case CameraShakeAmplitudeCurve::FadeInOut75:
      s.amplitudeOverLifetimeCurve = FadeInOut(0.75f);
      break;
    default:
      // Thrown before the shake is queued, so the list is unchanged, though Begin has already
      // drawn its random numbers.
      throw std::invalid_argument("Unknown enum.");
  }
  shakes.push_back(std::move(s));
}

void ZVCameraShake::Add(float amplitude, float frequency, float duration, CameraShakeTarget target,
                        std::shared_ptr<AnimationCurve> curve) {
  // Checked first: a shake without a curve could never be stepped.
  if (!curve) throw std::invalid_argument("a shake needs an amplitude curve");
  Shake s = Begin(amplitude, frequency, duration, target);
  s.amplitudeOverLifetimeCurve = std::move(curve);
  shakes.push_back(std::move(s));
}

void ZVCameraShake::Shake::Step(float dt) {
  if (timeRemaining < 0) return;
  // Its age would be 0/0 when its time runs out, and the NaN would stay in the smoothing for good.
  if (!(duration > 0)) {
    noise = {};
    return;
  }
  // Both coordinates advance equally, so each axis walks a diagonal through the noise from its own
  // random start; frequency sets the pace.
  const float d = dt * frequency;
  perlinNoiseX = perlinNoiseX + Vector2{d, d};
  perlinNoiseY = perlinNoiseY + Vector2{d, d};
  perlinNoiseZ = perlinNoiseZ + Vector2{d, d};
  // Perlin noise lies roughly in 0..1; subtracting 0.5 centres it, so at full curve height an
  // amplitude of 2 swings between about -1 and 1.
  noise = {Mathf::PerlinNoise(perlinNoiseX.x, perlinNoiseX.y) - 0.5f,
           Mathf::PerlinNoise(perlinNoiseY.x, perlinNoiseY.y) - 0.5f,
           Mathf::PerlinNoise(perlinNoiseZ.x, perlinNoiseZ.y) - 0.5f};
  // With duration 2 and 1.5 left the age is 0.25, the peak of FadeInOut25. The age is taken before
  // the time is deducted, so the first step has age 0, where the fade curves give 0.
  const float age = 1 - timeRemaining / duration;
  noise = noise * ((amplitudeOverLifetimeCurve ? amplitudeOverLifetimeCurve->Evaluate(age) : 0) * amplitude);
  timeRemaining -= dt;
}

void ZVCameraShake::Update() {
  const float dt = static_cast<float>(engine::Time::deltaTime());
  Vector3 position, rotation;
  for (Shake& s : shakes) {
    s.Step(dt);
    if (s.target == CameraShakeTarget::Position)
      position += s.noise;
    else
      rotation += s.noise;
  }
  // Removal follows stepping, so a shake's last step still counts in this frame's sums. The
  // negated test also removes a NaN time and a shake of duration 0, whose time Step does not
  // reduce.
  std::erase_if(shakes, [](const Shake& s) { return !(s.timeRemaining > 0); });

  engine::Transform* t = transform();
  t->SetLocalPosition(
      Vector3::SmoothDamp(t->localPosition(), position, smoothDampPositionVelocity, smoothDampTime, dt));
  const Vector3 angle = t->localEulerAngles();
  // Each goal is given as an offset from the current angle so that the smoothing takes the short
  // way: at 350 with a goal of 0 it heads for 360, not down through 350 degrees.
  t->SetLocalEulerAngles(
      {Mathf::SmoothDamp(angle.x, angle.x + DeltaDegrees(angle.x, rotation.x), smoothDampRotationVelocityX,
                         smoothDampTime, dt),
       Mathf::SmoothDamp(angle.y, angle.y + DeltaDegrees(angle.y, rotation.y), smoothDampRotationVelocityY,
                         smoothDampTime, dt),
       Mathf::SmoothDamp(angle.z, angle.z + DeltaDegrees(angle.z, rotation.z), smoothDampRotationVelocityZ,
                         smoothDampTime, dt)});
}
