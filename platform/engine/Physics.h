// A small stand-in for the physics system: sphere colliders and their trigger contacts.
//
// After the FixedUpdate calls of each fixed step, every pair of enabled-and-active colliders on different
// scene objects, at least one of them a trigger, is tested for overlap. A pair that starts to overlap gets
// OnTriggerEnter, then OnTriggerStay at each later step while it overlaps, and OnTriggerExit once when it
// stops; the script components of both objects receive each call with the other collider. A contact whose
// collider is disabled, deactivated or destroyed ends without an exit call.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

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
  float worldRadius() const;
  bool Overlaps(const Collider& other) const;

 private:
  bool is_trigger_ = false;
  Vector3 center_;
  float radius_ = 0.5f;
};

}  // namespace engine
