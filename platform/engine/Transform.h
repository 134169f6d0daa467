// Position, rotation and scale of a scene object, relative to its parent (local) and to the world.
// Every scene object has exactly one, as its first component; it cannot be removed.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Transform final : public Component {
 public:
  Transform* parent() const { return parent_; }
  // Moves the object under `parent` (null: to the scene's roots), last among its children. With
  // `worldPositionStays` the world position, rotation and (as far as it can be) scale are kept, else the
  // local values are. A parent that is the object itself or one of its descendants is refused with an
  // error line. Activation follows the new parent.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  // Null when out of range.
  Transform* GetChild(int index) const;
  // The descendant at a "/"-separated path of child names ("a/b"), inactive ones included; first match at
  // each step; null when there is none.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;

  Vector3 localPosition() const { return local_position_; }
  void SetLocalPosition(const Vector3& p) { local_position_ = p; }
  Quaternion localRotation() const { return local_rotation_; }
  void SetLocalRotation(const Quaternion& q) { local_rotation_ = q; }
  Vector3 localEulerAngles() const { return local_rotation_.eulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { local_rotation_ = Quaternion::Euler(e); }
  Vector3 localScale() const { return local_scale_; }
  void SetLocalScale(const Vector3& s) { local_scale_ = s; }

  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  // The world scale as the product of the local scales up the chain (exact without rotated, non-uniform
  // parents).
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3{0, 0, 1}; }
  Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
  Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }
  // Turns the object so that its forward axis points along `direction`; too short a direction (length up
  // to 1e-5) changes nothing.
  void SetForward(const Vector3& direction);
  // Turns the object by the shortest rotation that brings its up (right) axis along `direction`, as from
  // the unturned axes; a direction too short to have one (length up to 1e-5) changes nothing.
  void SetUp(const Vector3& direction);
  void SetRight(const Vector3& direction);

  enum class Space { World, Self };
  // Turns by the Euler angles (degrees, the engine's order) about the object's own axes or the world's.
  void Rotate(const Vector3& euler, Space relativeTo = Space::Self);

  // Local point to world point and back; directions ignore position and scale.
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }

 protected:
  // A transform goes with its scene object only.
  void DestroyNow() override;

 private:
  friend class GameObject;
  friend class Lifecycle;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 local_position_;
  Quaternion local_rotation_;
  Vector3 local_scale_{1, 1, 1};
};

}  // namespace engine
