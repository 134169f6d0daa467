// Static geometry and screen tests for scripts: range checks for skills and targets, screen and
// viewport visibility, named child lookup. Vectors are world positions, angles degrees. Main thread only.
#pragma once

#include <string_view>

#include "platform/engine/Math.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class EngineUtils {
 public:
  // Offsets the game's scripts read (set by scripts, read by nothing here).
  static float bodyUpOff;       // 0.1
  static float checkGroundOff;  // 1.0

  // Within the radius (strictly) and, below a full turn, within `angle` degrees either side of the
  // facing given by faceEuler.
  static bool CheckInSector(const engine::Vector3& pos1, const engine::Vector3& pos2, float radius,
                            const engine::Vector3& faceEuler, float angle);
  // |pos2 - pos1| < radius.
  static bool CheckCircleRadius(const engine::Vector3& pos1, const engine::Vector3& pos2, float radius);
  // pos2 lies less than `angle` degrees off the facing of `euler` seen from pos1; true when they
  // coincide.
  static bool CheckCircleAngel(const engine::Vector3& pos1, const engine::Vector3& pos2, const engine::Vector3& euler,
                               float angle);
  // pos2 within the rectangle about pos1 turned by `euler`: hW bounds the offset along the right axis,
  // hH the offset along the forward axis (both strictly).
  static bool CheckInSquare(const engine::Vector3& pos1, const engine::Vector3& pos2, const engine::Vector3& euler,
                            float hW, float hH);
  // (pos1.x - pos2.x, 0, pos1.z - pos2.z).
  static engine::Vector3 ToPlane(const engine::Vector3& pos1, const engine::Vector3& pos2);
  // The first of the root and its descendants (inactive ones too), depth first, whose object is named
  // exactly `name`; null when none is.
  static engine::Transform* GetTransform(engine::Transform& root, std::string_view name);
  // The camera's screen point (pixels, z the depth) and viewport point (x, y only). A null camera means
  // the main camera; without one they throw std::runtime_error.
  static engine::Vector3 World2PT(const engine::Vector3& world, engine::Camera* camera);
  static engine::Vector2 World2VP(const engine::Vector3& world, engine::Camera* camera);
  // In front of the camera and strictly inside the screen (or the given size).
  static bool CheckInScreen(const engine::Vector3& point);
  static bool CheckInScreen(const engine::Vector3& point, float width, float height);
  // Strictly inside the unit square; z is not looked at.
  static bool CheckInViewport(const engine::Vector3& viewport);
};
