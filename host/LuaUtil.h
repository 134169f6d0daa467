// Transform setters for scripts that take plain numbers or one vector, so a script sets a position or an
// angle without building an engine value first. Scripts see them as Tolmerin.LuaUtil. A none object (nil
// or destroyed) throws std::invalid_argument naming the parameter. Main thread only.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

namespace host::Tolmerin {

class LuaUtil {
 public:
  static void SetGoLocalPos(engine::GameObject* go, float x, float y, float z);
  static void SetGoLocalPos(engine::Transform* tr, float x, float y, float z);
  // Local Euler angles, in degrees.
  static void SetGoLocalEuler(engine::GameObject* go, float x, float y, float z);
  static void SetGoLocalEuler(engine::Transform* tr, float x, float y, float z);
  // World position.
  static void SetTrPos(engine::Transform* tr, float x, float y, float z);
  // The object's own active flag.
  static void SetActive(engine::GameObject* go, bool active);
  static void SetActive(engine::Transform* tr, bool active);
  // Turns the transform so that its forward axis points along `dir`; a zero `dir` (squared length below
  // kZeroSqrMagnitude) leaves it unchanged. The only setter that ignores a zero value.
  static void SetTrForwardV(engine::Transform* tr, const engine::Vector3& dir);
  static void SetTrPosV(engine::Transform* tr, const engine::Vector3& pos);
  // World Euler angles, in degrees.
  static void SetTrEulerV(engine::Transform* tr, const engine::Vector3& euler);

  static constexpr float kZeroSqrMagnitude = 1e-10f;
};

}  // namespace host::Tolmerin
