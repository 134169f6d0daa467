/*
 * Keeps the tree of scene objects, storing local position, rotation and scale. World values are
 * worked out on request by recursion up the parents, so moving a parent needs no update of its
 * children; the world setters convert back through the parent's inverse. SetParent keeps both
 * directions of the links in step: a transform is listed in its parent's children_, or its object
 * in the scene's roots_ when it has no parent.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/Lifecycle.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

// A parent scaled to 0 on an axis has no inverse there; 0 keeps infinity and NaN out of the local
// values.
float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }

Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
  return {SafeDivide(a.x, b.x), SafeDivide(a.y, b.y), SafeDivide(a.z, b.z)};
}

}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  GameObject* go = gameObject();
  // IsChildOf counts the transform itself, so this covers both cases. A cycle would make the walks
  // up the parents endless.
  if (parent && parent->IsChildOf(this)) {
    Log::Error("cannot move \"" + GetName() + "\" under itself or one of its descendants");
    return;
  }
  if (Lifecycle::destroying(this) || (parent && Lifecycle::destroying(parent))) {
    Log::Error("cannot move \"" + GetName() + "\": a scene object involved is being destroyed");
    return;
  }
  // Read before relinking, because these values depend on the old parent.
  Vector3 pos = position(), scale = lossyScale();
  Quaternion rot = rotation();

  Scene* scene = go->scene();
  if (parent_)
    std::erase(parent_->children_, this);
  else
    std::erase(scene->roots_, go);
  parent_ = parent;
  if (parent_)
    parent_->children_.push_back(this);
  else
    scene->roots_.push_back(go);

  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    // A world scale of 2 under a parent of scale 4 becomes a local scale of 0.5.
    local_scale_ = parent_ ? SafeDivide(scale, parent_->lossyScale()) : scale;
  }
  // Last, so that whatever it runs finds the new links and local values in place.
  Lifecycle::RefreshTree(go);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

// Takes one name per round: "a/b" looks for "a" here, then for "b" under it. There is no going
// back: if the first "a" lacks a "b", the result is null even when a later "a" has one.
Transform* Transform::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  const Transform* at = this;
  while (true) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : at->children_)
      if (child->GetName() == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    if (slash == std::string_view::npos) return const_cast<Transform*>(next);
    at = next;
    path.remove_prefix(slash + 1);
  }
}

// True for the transform itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(local_position_) : local_position_; }

void Transform::SetPosition(const Vector3& p) {
  local_position_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

// The parent's rotation stands on the left, so the local one applies first; SetRotation undoes it
// by multiplying with the inverse on the same side.
Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}

void Transform::SetRotation(const Quaternion& q) {
  local_rotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), local_scale_) : local_scale_;
}

void Transform::SetForward(const Vector3& direction) {
  if (direction.Magnitude() <= 1e-5f) return;
  SetRotation(Quaternion::LookRotation(direction));
}

void Transform::SetUp(const Vector3& direction) {
  if (direction.Magnitude() <= 1e-5f) return;
  SetRotation(Quaternion::FromToRotation(Vector3::up(), direction));
}

void Transform::SetRight(const Vector3& direction) {
  if (direction.Magnitude() <= 1e-5f) return;
  SetRotation(Quaternion::FromToRotation(Vector3::right(), direction));
}

void Transform::Rotate(const Vector3& euler, Space relativeTo) {
  Quaternion turn = Quaternion::Euler(euler);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (relativeTo == Space::Self)
    local_rotation_ = local_rotation_ * turn;
  else
    SetRotation(turn * rotation());
}

// Scales, rotates, then moves, and hands the result to the parent. With local position x = 1, no
// rotation and scale 2, x = 3 becomes 7.
Vector3 Transform::TransformPoint(const Vector3& p) const {
  Vector3 r = local_position_ + local_rotation_ * Vector3::Scale(local_scale_, p);
  return parent_ ? parent_->TransformPoint(r) : r;
}

// Undoes the steps in reverse order, outermost parent first: 7 becomes (7 - 1) / 2 = 3.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  Vector3 r = parent_ ? parent_->InverseTransformPoint(p) : p;
  return SafeDivide(Quaternion::Inverse(local_rotation_) * (r - local_position_), local_scale_);
}

// Logs and leaves the transform as it was.
void Transform::DestroyNow() {
  Log::Error("a transform cannot be destroyed; destroy its scene object \"" + GetName() + "\" instead");
}

}  // namespace engine
