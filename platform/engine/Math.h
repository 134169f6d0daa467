// Small value types of the engine: vectors, rotations and colours.
//
// Conventions: left-handed axes (+x right, +y up, +z forward); Euler angles in degrees, applied about z,
// then x, then y (so yaw about y is outermost); a rotation turns the +z axis into its forward direction.
#pragma once

#include <cmath>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  bool operator==(const Vector2&) const = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vector3&) const = default;
  Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  // The zero vector when too short to have a direction.
  Vector3 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Vector3{};
  }

  static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Component-wise product.
  static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  bool operator==(const Vector4&) const = default;
};

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  bool operator==(const Quaternion&) const = default;

  static Quaternion identity() { return {}; }

  // Applies o first, then this.
  Quaternion operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vector3 operator*(const Vector3& v) const {
    // v + 2w(u x v) + 2u x (u x v), u the vector part
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }

  static Quaternion Inverse(const Quaternion& q) {
    float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (n <= 0) return {};
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
  }
  static Quaternion AngleAxis(float degrees, const Vector3& axis);
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
  // The rotation whose forward axis points along `forward` and whose up axis is as close to `up` as
  // possible; the identity when `forward` is too short to have a direction.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = {0, 1, 0});
  // The angle between two rotations, in degrees.
  static float Angle(const Quaternion& a, const Quaternion& b);

  // Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  bool operator==(const Color&) const = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
