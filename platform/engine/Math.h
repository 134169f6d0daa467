// Small value types of the engine: vectors, rotations, matrices, colours and rectangles, and the maths
// the engine offers over them (noise, splines, smoothing). The operations come from glm (Math.cpp); these
// types only hold the values in the engine's layout.
//
// Conventions: left-handed axes (+x right, +y up, +z forward); Euler angles in degrees, applied about z,
// then x, then y (so yaw about y is outermost); a rotation turns the +z axis into its forward direction.
// Matrices are column-major and act on column vectors (M * p), as glm's do.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

struct Mathf {
  // The engine's epsilon: the smallest positive float.
  static constexpr float Epsilon = 1.401298464e-45f;
  static constexpr float Deg2Rad = 0.017453292519943295f;
  static constexpr float Rad2Deg = 57.29577951308232f;

  static float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
  // From a (t = 0) to b (t = 1), t clamped to [0, 1]; exact at both ends.
  static float Lerp(float a, float b, float t) {
    t = Clamp01(t);
    return a * (1 - t) + b * t;
  }
  // 2D gradient noise in [0, 1]; 0.5 at every point with whole coordinates.
  static float PerlinNoise(float x, float y);
  // The cubic Hermite curve from p0 (tangent m0) to p1 (tangent m1) at t in [0, 1].
  static float Hermite(float p0, float m0, float p1, float m1, float t);
  // Critically damped smoothing toward `target`: reaches it in about `smoothTime` seconds without
  // overshooting; `velocity` carries the speed between calls and maxSpeed limits it. A frame of no time
  // changes nothing.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                          float maxSpeed = std::numeric_limits<float>::infinity());
};

struct Vector2 {
  float x = 0, y = 0;
  bool operator==(const Vector2&) const = default;
  Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
  Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
  Vector2 operator*(float s) const { return {x * s, y * s}; }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vector3&) const = default;
  Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  // The zero vector when too short to have a direction (length up to 1e-5).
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
  // Component by component as Mathf::Lerp.
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return {Mathf::Lerp(a.x, b.x, t), Mathf::Lerp(a.y, b.y, t), Mathf::Lerp(a.z, b.z, t)};
  }
  // Moves `current` toward `target` by at most maxDistanceDelta (a negative delta moves away); lands on
  // the target when it is that close.
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
  // The part of v along `axis`; the zero vector when the axis's squared length is below Mathf::Epsilon.
  static Vector3 Project(const Vector3& v, const Vector3& axis);
  // The unsigned angle between the two directions in degrees; 0 when either is (nearly) zero.
  static float Angle(const Vector3& from, const Vector3& to);
  // Smoothing as Mathf::SmoothDamp, of the vector as a whole (maxSpeed limits its length).
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity());
  // The Catmull-Rom spline through p1 (t = 0) and p2 (t = 1), p0 and p3 shaping the ends.
  static Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t);
  // The cubic Hermite curve from p0 (tangent m0) to p1 (tangent m1).
  static Vector3 Hermite(const Vector3& p0, const Vector3& m0, const Vector3& p1, const Vector3& m1, float t);

  static Vector3 up() { return {0, 1, 0}; }
  static Vector3 right() { return {1, 0, 0}; }
  static Vector3 forward() { return {0, 0, 1}; }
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
  Quaternion operator*(const Quaternion& o) const;
  Vector3 operator*(const Vector3& v) const;

  // The identity for a zero quaternion.
  static Quaternion Inverse(const Quaternion& q);
  // The identity for a zero axis.
  static Quaternion AngleAxis(float degrees, const Vector3& axis);
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
  // The rotation whose forward axis points along `forward` and whose up axis is as close to `up` as
  // possible; the identity when `forward` is too short to have a direction.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = {0, 1, 0});
  // The shortest rotation turning direction `from` into direction `to`; the identity when either is too
  // short to have a direction. Opposite directions turn half way round an axis perpendicular to them.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  // Spherical interpolation along the shorter arc, t clamped to [0, 1].
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  // The angle between two rotations, in degrees.
  static float Angle(const Quaternion& a, const Quaternion& b);

  // Euler angles in degrees, each in [0, 360). Looking straight up or down, the whole turn about the
  // vertical goes into y and z is 0.
  Vector3 eulerAngles() const;
};

// A 4x4 matrix, column-major: m[column * 4 + row].
struct Matrix4x4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  bool operator==(const Matrix4x4&) const = default;

  float operator()(int row, int column) const { return m[column * 4 + row]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  // The point with w = 1, divided by the resulting w.
  Vector3 MultiplyPoint(const Vector3& p) const;
  // The point with w = 1, ignoring the projective row.
  Vector3 MultiplyPoint3x4(const Vector3& p) const;
  Vector3 MultiplyVector(const Vector3& v) const;
  // The full product with v, w included.
  Vector4 Multiply(const Vector4& v) const;
  Matrix4x4 inverse() const;

  static Matrix4x4 identity() { return {}; }
  // Scales, then rotates, then translates.
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  // A left-handed perspective projection: view-space z in [near, far] maps to depth -1..1 and w is the
  // view-space z. fieldOfView is vertical, in degrees; aspect is width / height.
  static Matrix4x4 Perspective(float fieldOfView, float aspect, float near, float far);
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  bool operator==(const Color&) const = default;
  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  // Channel by channel as Mathf::Lerp.
  static Color Lerp(const Color& a, const Color& b, float t) {
    return {Mathf::Lerp(a.r, b.r, t), Mathf::Lerp(a.g, b.g, t), Mathf::Lerp(a.b, b.b, t), Mathf::Lerp(a.a, b.a, t)};
  }
  static Color white() { return {1, 1, 1, 1}; }
  static Color clear() { return {0, 0, 0, 0}; }
};

// A colour of 8 bits a channel.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Color32&) const = default;
};

// A corner (x, y) and the extent from it; width and height may be negative, so the edges are xMin..xMax
// and yMin..yMax.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;

  float xMin() const { return std::fmin(x, x + width); }
  float xMax() const { return std::fmax(x, x + width); }
  float yMin() const { return std::fmin(y, y + height); }
  float yMax() const { return std::fmax(y, y + height); }
  bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }

  static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) { return {xmin, ymin, xmax - xmin, ymax - ymin}; }
  // The common part of two rectangles; (0, 0, 0, 0) when either is empty or they do not meet.
  static Rect Intersection(const Rect& a, const Rect& b);
};

}  // namespace engine
