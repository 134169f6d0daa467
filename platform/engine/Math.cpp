/*
 * Carries out the engine's maths by converting its values to glm types, calculating there and
 * converting back; smoothing, projection and rectangles are worked out directly. The G overloads
 * lead into glm and the E overloads lead out. Several functions catch input without a direction
 * first and return the zero vector or the identity, because normalizing or inverting it would
 * divide by zero.
 */
#include "platform/engine/Math.h"

#include <algorithm>
#include <cstring>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/vector_float1.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/noise.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/gtx/spline.hpp>

namespace engine {

namespace {

glm::vec3 G(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 E(const glm::vec3& v) { return {v.x, v.y, v.z}; }
// glm keeps quaternions as (w, x, y, z).
glm::quat G(const Quaternion& q) { return glm::quat(q.w, q.x, q.y, q.z); }
// Back to the engine's order, w last; swapping the two orders would still compile, as all four are
// floats.
Quaternion E(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

glm::mat4 G(const Matrix4x4& m) { return glm::make_mat4(m.m); }
Matrix4x4 E(const glm::mat4& g) {
  Matrix4x4 out;
  // Both sides are 16 floats in column-major order, so a plain copy keeps every element in place.
  std::memcpy(out.m, glm::value_ptr(g), sizeof out.m);
  return out;
}

// Brings an angle into [0, 360): 725 becomes 5, and -90 stays -90 after fmod, then becomes 270.
float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // fmod of a value just below 0 can round up to exactly 360
  return d >= 360.0f ? 0.0f : d;
}

}  // namespace

// ---- scalars

float Mathf::PerlinNoise(float x, float y) {
  // glm's noise lies in about [-1, 1] and is 0 on the integer lattice.
  return Clamp01(0.5f + 0.5f * glm::perlin(glm::vec2(x, y)));
}

float Mathf::Hermite(float p0, float m0, float p1, float m1, float t) {
  // glm's spline templates take vectors, so the scalars travel as one-component ones.
  return glm::hermite(glm::vec1(p0), glm::vec1(m0), glm::vec1(p1), glm::vec1(m1), t).x;
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
  // A frame without time moves nothing (and must not divide by its zero length below).
  if (!(deltaTime > 0)) return current;
  // The floor keeps omega finite (at most 20000) when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x): x = 1 gives 1 / 2.715, about 0.368. It stays between 0 and 1 for every
  // positive x, so a long frame cannot make the motion blow up.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  // The target itself, unless the clamp shortened the change. With current 0, target 100, maxSpeed
  // 10 and smoothTime 1, change is -10 and the goal for this step is 10.
  const float goal = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = goal + (change + temp) * decay;
  // Both tests agree once the output has passed the target: going up from 0 to 10, an output of
  // 10.2 gives true == true.
  if ((target - current > 0) == (output > target)) {  // overshot: stop on the target
    output = target;
    velocity = 0;
  }
  return output;
}

// ---- vectors

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  Vector3 d = target - current;
  float dist = d.Magnitude();
  // The zero test matters for a negative delta, which the first test lets through: d / dist would
  // then divide by zero.
  if (dist <= maxDistanceDelta || dist == 0) return target;
  return current + d / dist * maxDistanceDelta;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& axis) {
  float sqr = Dot(axis, axis);
  // Epsilon is the smallest positive float, so only a squared length of 0 stops here. The axis
  // need not be a unit vector: v = (3, 4, 0) on axis (2, 0, 0) gives 2 * (6 / 4) = 3 along x.
  if (sqr < Mathf::Epsilon) return {};
  return axis * (Dot(v, axis) / sqr);
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  // Multiplied in double, since the product of two squared lengths can leave the range of float.
  double denom = std::sqrt(double(from.SqrMagnitude()) * to.SqrMagnitude());
  if (denom < 1e-15) return 0;
  // Rounding can push the cosine slightly past 1, where acos returns NaN.
  double c = std::clamp(double(Dot(from, to)) / denom, -1.0, 1.0);
  return static_cast<float>(std::acos(c) * Mathf::Rad2Deg);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
  if (!(deltaTime > 0)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  // Shortens the vector as a whole, keeping its direction. A zero change never gets here, so the
  // division has a length to work with.
  if (change.SqrMagnitude() > maxChange * maxChange) change = change / change.Magnitude() * maxChange;
  const Vector3 goal = current - change;
  const Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * decay;
  Vector3 output = goal + (change + temp) * decay;
  // Positive when the output lies beyond the target as seen from current; this replaces the scalar
  // version's comparison of signs.
  if (Dot(target - current, output - target) > 0) {  // overshot: stop on the target
    output = target;
    velocity = {};
  }
  return output;
}

Vector3 Vector3::CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
  return E(glm::catmullRom(G(p0), G(p1), G(p2), G(p3), t));
}

Vector3 Vector3::Hermite(const Vector3& p0, const Vector3& m0, const Vector3& p1, const Vector3& m1, float t) {
  return E(glm::hermite(G(p0), G(m0), G(p1), G(m1), t));
}

// ---- rotations

Quaternion Quaternion::operator*(const Quaternion& o) const { return E(G(*this) * G(o)); }

// glm's formula expects a unit quaternion, and nothing here normalizes it.
Vector3 Quaternion::operator*(const Vector3& v) const { return E(G(*this) * G(v)); }

Quaternion Quaternion::Inverse(const Quaternion& q) {
  glm::quat g = G(q);
  if (glm::dot(g, g) <= 0) return {};
  return E(glm::inverse(g));
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = axis.Normalized();
  // Normalized returns exactly zero for a too short axis, so the exact comparison is enough.
  if (n == Vector3{}) return {};
  return E(glm::angleAxis(glm::radians(degrees), G(n)));
}

Quaternion Quaternion::Euler(float x, float y, float z) {
  // The rightmost factor acts first: z, then x, then y. Euler(90, 90, 0) pitches +z to (0, -1, 0),
  // which the turn about y then leaves alone.
  return AngleAxis(y, {0, 1, 0}) * AngleAxis(x, {1, 0, 0}) * AngleAxis(z, {0, 0, 1});
}

Vector3 Quaternion::eulerAngles() const {
  // The angles of the rotation matrix R = Ry * Rx * Rz, in double: near a quarter turn of pitch float
  // rounding would cost a visible fraction of a degree.
  glm::dmat4 r = glm::mat4_cast(glm::dquat(w, x, y, z));
  double ax, ay, az;
  // glm indexes as r[column][row]. These two elements are cos(x) * sin(z) and cos(x) * cos(z), so
  // their hypot is |cos(x)|, near 0 only at a quarter turn of pitch.
  if (std::hypot(r[0][1], r[1][1]) > 1e-6) {
    glm::extractEulerAngleYXZ(r, ay, ax, az);
  } else {  // looking straight up or down: y and z turn about the same axis, put it all in y
    ax = std::atan2(-r[2][1], std::hypot(r[0][1], r[1][1]));
    // Here only the combined turn can be recovered: Euler(90, 30, 10) reads back as about (90, 20,
    // 0), the same rotation.
    ay = std::atan2(-r[0][2], r[0][0]);
    az = 0;
  }
  return {WrapDegrees(float(glm::degrees(ax))), WrapDegrees(float(glm::degrees(ay))),
          WrapDegrees(float(glm::degrees(az)))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward.Normalized();
  if (f == Vector3{}) return {};
  // The cross product is the right axis; without one, glm's look-at has no basis to build.
  if (Vector3::Cross(up, f).Normalized() != Vector3{}) return E(glm::quatLookAtLH(G(f), G(up)));
  // forward is parallel to up: any right axis will do
  Vector3 r = Vector3::Cross({0, 0, 1}, f).Normalized();
  // Needed when forward lies along z, where the first cross product vanishes too.
  if (r == Vector3{}) r = Vector3::Cross({1, 0, 0}, f).Normalized();
  // The columns are where x, y and z end up. Taking up as f x r makes them perpendicular unit
  // vectors, as quat_cast requires.
  glm::mat3 m(G(r), G(Vector3::Cross(f, r)), G(f));
  return E(glm::quat_cast(m));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = from.Normalized(), b = to.Normalized();
  if (a == Vector3{} || b == Vector3{}) return {};
  return E(glm::rotation(G(a), G(b)));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  // Normalized because glm blends nearly equal rotations linearly, which can shorten the result.
  return E(glm::normalize(glm::slerp(G(a), G(b), Mathf::Clamp01(t))));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // From the rotation between them, on the shorter arc.
  glm::dquat r = glm::inverse(glm::dquat(a.w, a.x, a.y, a.z)) * glm::dquat(b.w, b.x, b.y, b.z);
  // q and -q are the same rotation; the one with w >= 0 has the shorter angle, so 270 degrees
  // becomes 90.
  if (r.w < 0) r = -r;
  return static_cast<float>(glm::degrees(glm::angle(glm::normalize(r))));
}

// ---- matrices

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const { return E(G(*this) * G(o)); }

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  glm::vec4 r = G(*this) * glm::vec4(G(p), 1);
  // w stays 1 for a matrix such as TRS builds; under Perspective it is the view depth, so a point
  // at depth 0 has no finite result.
  return E(glm::vec3(r) / r.w);
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const { return E(glm::vec3(G(*this) * glm::vec4(G(p), 1))); }

// The upper 3x3 part leaves translation out but keeps rotation and scale.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const { return E(glm::mat3(G(*this)) * G(v)); }

Vector4 Matrix4x4::Multiply(const Vector4& v) const {
  glm::vec4 r = G(*this) * glm::vec4(v.x, v.y, v.z, v.w);
  return {r.x, r.y, r.z, r.w};
}

Matrix4x4 Matrix4x4::inverse() const { return E(glm::inverse(G(*this))); }

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  glm::mat4 m = glm::translate(glm::mat4(1), G(position)) * glm::mat4_cast(G(rotation)) *
                glm::scale(glm::mat4(1), G(scale));
  return E(m);
}

Matrix4x4 Matrix4x4::Perspective(float fieldOfView, float aspect, float near, float far) {
  return E(glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, near, far));
}

// ---- rectangles

Rect Rect::Intersection(const Rect& a, const Rect& b) {
  // Compared with exactly 0, since negative extents are valid. Without this, an empty rectangle
  // inside the other would return its own position instead of all zeros.
  if (a.width == 0 || a.height == 0 || b.width == 0 || b.height == 0) return {};
  float left = std::max(a.xMin(), b.xMin()), right = std::min(a.xMax(), b.xMax());
  float top = std::max(a.yMin(), b.yMin()), bottom = std::min(a.yMax(), b.yMax());
  // Strict, so touching edges still meet: (0, 0, 10, 10) and (10, 0, 5, 10) give (10, 0, 0, 10).
  if (left > right || top > bottom) return {};
  return MinMaxRect(left, top, right, bottom);
}

}  // namespace engine
