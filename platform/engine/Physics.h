// A small stand-in for the physics system: colliders (a sphere, a box, a flat rectangle), their trigger
// contacts and ray casts.
//
// After the FixedUpdate calls of each fixed step, every pair of enabled-and-active colliders on different
// scene objects, at least one of them a trigger, is tested for overlap. A pair that starts to overlap gets
// OnTriggerEnter, then OnTriggerStay at each later step while it overlaps, and OnTriggerExit once when it
// stops; the script components of both objects receive each call with the other collider. A contact whose
// collider is disabled, deactivated or destroyed ends without an exit call. Overlaps are tested between
// bounding spheres, whatever the shapes.
//
// Ray casts test the shapes themselves, in the collider's local space (so rotation and scale apply). A ray
// that starts inside a sphere or a box does not hit it. Main thread only.
#pragma once

#include <cstdint>
#include <limits>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Collider;

struct RaycastHit {
  Vector3 point;
  float distance = 0;
  Ref<Collider> collider;
};

// The collider itself is a sphere; the other shapes derive from it and leave its radius unused.
class Collider : public Behaviour {
 public:
  bool isTrigger() const { return is_trigger_; }
  void SetIsTrigger(bool trigger) { is_trigger_ = trigger; }
  // Centre in the object's local space.
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& c) { center_ = c; }
  // Radius in local space; the world radius grows with the largest axis of the world scale.
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; }

  Vector3 worldCenter() const;
  // The radius of the sphere around the shape, in world units.
  virtual float worldRadius() const;
  bool Overlaps(const Collider& other) const;

  // Where a ray from `origin` along the unit `direction` first meets the shape within maxDistance; false
  // when it does not.
  virtual bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit) const;

 protected:
  // The local-space form of a ray: origin and direction mapped into the object's space, where the point
  // at parameter t is the same point as t along the world ray.
  void ToLocal(const Vector3& origin, const Vector3& direction, Vector3& localOrigin, Vector3& localDirection) const;
  void Hit(const Vector3& origin, const Vector3& direction, float t, RaycastHit& hit) const;

 private:
  bool is_trigger_ = false;
  Vector3 center_;
  float radius_ = 0.5f;
};

// An oriented box of `size` around the centre, in local space.
class BoxCollider final : public Collider {
 public:
  ~BoxCollider() override;
  Vector3 size{1, 1, 1};
  float worldRadius() const override;
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit) const override;
};

// A flat rectangle of `size` (across x, across z) through the centre, in the object's local x-z plane:
// ground. Rays hit it from either side.
class PlaneCollider final : public Collider {
 public:
  ~PlaneCollider() override;
  Vector2 size{10, 10};
  float worldRadius() const override;
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit) const override;
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // The nearest hit of a ray against the enabled-and-active colliders (triggers too) whose object's layer
  // is in `layerMask`; false, leaving `hit` alone, when there is none or `direction` is too short to
  // have one.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int32_t layerMask = -1);
};

}  // namespace engine
