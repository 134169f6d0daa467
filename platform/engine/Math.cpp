#include "platform/engine/Math.h"

#include <numbers>

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // fmod of a value just below 0 can round up to exactly 360
  return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = axis.Normalized();
  if (n == Vector3{}) return {};
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
  return AngleAxis(y, {0, 1, 0}) * AngleAxis(x, {1, 0, 0}) * AngleAxis(z, {0, 0, 1});
}

Vector3 Quaternion::eulerAngles() const {
  // Entries of the rotation matrix R = Ry * Rx * Rz that fix the three angles, in double: near a quarter
  // turn of pitch float rounding would cost a visible fraction of a degree.
  double qx = x, qy = y, qz = z, qw = w;
  double r02 = 2 * (qx * qz + qw * qy), r22 = 1 - 2 * (qx * qx + qy * qy);
  double r10 = 2 * (qx * qy + qw * qz), r11 = 1 - 2 * (qx * qx + qz * qz);
  double r12 = 2 * (qy * qz - qw * qx);
  double r00 = 1 - 2 * (qy * qy + qz * qz), r20 = 2 * (qx * qz - qw * qy);
  double cos_x = std::hypot(r10, r11);
  double ax = std::atan2(-r12, cos_x), ay, az;
  if (cos_x > 1e-6) {
    ay = std::atan2(r02, r22);
    az = std::atan2(r10, r11);
  } else {  // looking straight up or down: y and z turn about the same axis, put it all in y
    ay = std::atan2(-r20, r00);
    az = 0;
  }
  return {WrapDegrees(float(ax * kRadToDeg)), WrapDegrees(float(ay * kRadToDeg)), WrapDegrees(float(az * kRadToDeg))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward.Normalized();
  if (f == Vector3{}) return {};
  Vector3 r = Vector3::Cross(up, f).Normalized();
  if (r == Vector3{}) {  // forward is parallel to up: any right axis will do
    r = Vector3::Cross({0, 0, 1}, f).Normalized();
    if (r == Vector3{}) r = Vector3::Cross({1, 0, 0}, f).Normalized();
  }
  Vector3 u = Vector3::Cross(f, r);
  // Columns r, u, f form the rotation matrix; convert it to a quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q;
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // From the rotation between them; atan2 stays exact for small angles, where acos of a dot product
  // near 1 does not.
  Quaternion r = Inverse(a) * b;
  double v = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
  return static_cast<float>(2.0 * std::atan2(v, std::fabs(double(r.w))) * kRadToDeg);
}

}  // namespace engine
