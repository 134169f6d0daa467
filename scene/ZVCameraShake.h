// Additive noise shakes of a camera rig: each shake walks three points through 2D noise, scaled by its
// amplitude and its amplitude curve over its age, and adds the result to the position or the rotation
// sum; every frame the object eases toward the sums by critically damped smoothing (on scaled time), so
// with no shakes it settles back at its local origin. Meant for a child object whose rest pose is the
// parent's origin. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class ZVCameraShake : public engine::ScriptComponent {
 public:
  enum class CameraShakeTarget { Position = 0, Rotation = 1 };
  enum class CameraShakeAmplitudeCurve { Constant = 0, FadeInOut25 = 1, FadeInOut50 = 2, FadeInOut75 = 3 };

  struct Shake {
    float amplitude = 1;  // position units or degrees
    float frequency = 1;  // noise walked per second
    float duration = 0;
    CameraShakeTarget target = CameraShakeTarget::Position;
    float timeRemaining = 0;
    engine::Vector2 perlinNoiseX, perlinNoiseY, perlinNoiseZ;
    engine::Vector3 noise;  // this frame's contribution
    std::shared_ptr<engine::AnimationCurve> amplitudeOverLifetimeCurve;

    // One frame of scaled time `dt`. A shake without a positive duration contributes nothing.
    void Step(float dt);
  };

  ~ZVCameraShake() override;

  float smoothDampTime = 0.025f;
  // The live shakes in the order they were added.
  std::vector<Shake> shakes;

  // Appends a shake with the curve the enumeration names; any other value throws "Unknown enum." after the
  // shake's six noise coordinates were drawn from the shared random generator, and adds nothing.
  void Add(float amplitude, float frequency, float duration, CameraShakeTarget target,
           CameraShakeAmplitudeCurve curve);
  // Appends a shake that keeps `curve` itself; a null curve throws std::invalid_argument.
  void Add(float amplitude, float frequency, float duration, CameraShakeTarget target,
           std::shared_ptr<engine::AnimationCurve> curve);

  void Update() override;

 private:
  // The record up to its curve: values and noise coordinates.
  static Shake Begin(float amplitude, float frequency, float duration, CameraShakeTarget target);

  engine::Vector3 smoothDampPositionVelocity;
  float smoothDampRotationVelocityX = 0;
  float smoothDampRotationVelocityY = 0;
  float smoothDampRotationVelocityZ = 0;
};
