/*
 * Answers range, facing and visibility questions with plain vector arithmetic, and finds
 * transforms by name. The sector test combines the circle and angle tests, and the screen tests
 * take points such as World2PT returns. Apart from two script-set offsets nothing is stored, so
 * calls may come in any order.
 */
#include "scene/EngineUtils.h"

#include <stdexcept>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

float EngineUtils::bodyUpOff = 0.1f;
float EngineUtils::checkGroundOff = 1.0f;

bool EngineUtils::CheckInSector(const Vector3& pos1, const Vector3& pos2, float radius, const Vector3& faceEuler,
                                float angle) {
  // The cheaper distance test goes first. The angle counts to each side, so 60 accepts an arc 120
  // degrees wide.
  if (!CheckCircleRadius(pos1, pos2, radius)) return false;
  return angle >= 360 || CheckCircleAngel(pos1, pos2, faceEuler, angle);
}

bool EngineUtils::CheckCircleRadius(const Vector3& pos1, const Vector3& pos2, float radius) {
  // Comparing squares saves the root; a radius of 0 rejects even coinciding points.
  return (pos2 - pos1).SqrMagnitude() < radius * radius;
}

bool EngineUtils::CheckCircleAngel(const Vector3& pos1, const Vector3& pos2, const Vector3& euler, float angle) {
  Vector3 v = pos2 - pos1;
  // This is a squared length, so points closer than 0.00001 count as coinciding and pass whatever
  // the angle.
  if (v.SqrMagnitude() < 1e-10f) return true;
  // Angle reads 0 for a direction too short to have one, which then passes exactly when angle > 0.
  return Vector3::Angle(v, Quaternion::Euler(euler) * Vector3::forward()) < angle;
}

bool EngineUtils::CheckInSquare(const Vector3& pos1, const Vector3& pos2, const Vector3& euler, float hW, float hH) {
  Quaternion turn = Quaternion::Euler(euler);
  Vector3 v = pos2 - pos1;
  // The offset is split along the turned axes, and any part along the turned up axis is ignored.
  // The bounds are half sizes: hW 1 and hH 3 cover a rectangle 2 wide and 6 long.
  Vector3 along = Vector3::Project(v, turn * Vector3::forward());
  Vector3 across = Vector3::Project(v, turn * Vector3::right());
  return along.SqrMagnitude() < hH * hH && across.SqrMagnitude() < hW * hW;
}

Vector3 EngineUtils::ToPlane(const Vector3& pos1, const Vector3& pos2) { return {pos1.x - pos2.x, 0, pos1.z - pos2.z}; }

engine::Transform* EngineUtils::GetTransform(engine::Transform& root, std::string_view name) {
  engine::Transform* found = nullptr;
  root.gameObject()->Walk(true, [&](engine::GameObject& go) {
    if (go.GetName() == name) found = go.transform();
    // False once a match is found, so that a later object of the same name does not replace it.
    return found == nullptr;
  });
  return found;
}

namespace {
const engine::Camera& CameraOrMain(engine::Camera* camera, const char* what) {
  if (!camera) camera = engine::Camera::main();
  if (!camera) throw std::runtime_error(std::string(what) + ": no camera given and there is no main camera");
  return *camera;
}
}  // namespace

Vector3 EngineUtils::World2PT(const Vector3& world, engine::Camera* camera) {
  return CameraOrMain(camera, "World2PT").WorldToScreenPoint(world);
}

Vector2 EngineUtils::World2VP(const Vector3& world, engine::Camera* camera) {
  Vector3 vp = CameraOrMain(camera, "World2VP").WorldToViewportPoint(world);
  return {vp.x, vp.y};
}

bool EngineUtils::CheckInScreen(const Vector3& point) {
  return CheckInScreen(point, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
}

bool EngineUtils::CheckInScreen(const Vector3& point, float width, float height) {
  // The depth test is needed because a point behind the camera can still project to x and y within
  // the screen.
  return point.z > 0 && point.x > 0 && point.x < width && point.y > 0 && point.y < height;
}

bool EngineUtils::CheckInViewport(const Vector3& viewport) {
  return viewport.x > 0 && viewport.x < 1 && viewport.y > 0 && viewport.y < 1;
}
