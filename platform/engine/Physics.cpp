/*
 * Answers ray casts and turns collider overlaps into trigger messages, both from the scene's list
 * of colliders. A ray cast filters that list and asks each shape through the virtual Raycast,
 * keeping the nearest answer. The fixed step pairs up the live colliders, compares the overlapping
 * pairs with those kept in contacts_ from the step before, and delivers the difference to the
 * script components. Shapes share the centre, the local-space mapping and the filling of the hit,
 * and differ in their bounding radius and ray test.
 */
#include "platform/engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Lifecycle.h"

namespace engine {

namespace {
const DeclareKind<Collider> kColliderKind("Collider", Fields<Collider>()
                                                          .Add<&Behaviour::SetEnabled>("enabled")
                                                          .Add<&Collider::SetIsTrigger>("isTrigger")
                                                          .Add<&Collider::SetCenter>("center")
                                                          .Add<&Collider::SetRadius>("radius")
                                                          .table);
const DeclareKind<BoxCollider> kBoxColliderKind("BoxCollider", Fields<BoxCollider>()
                                                                   .Add<&Behaviour::SetEnabled>("enabled")
                                                                   .Add<&Collider::SetIsTrigger>("isTrigger")
                                                                   .Add<&Collider::SetCenter>("center")
                                                                   .Add<&BoxCollider::size>("size")
                                                                   .table);
const DeclareKind<PlaneCollider> kPlaneColliderKind("PlaneCollider", Fields<PlaneCollider>()
                                                                         .Add<&Behaviour::SetEnabled>("enabled")
                                                                         .Add<&Collider::SetIsTrigger>("isTrigger")
                                                                         .Add<&Collider::SetCenter>("center")
                                                                         .Add<&PlaneCollider::size>("size")
                                                                         .table);

// Directions shorter than this along an axis run parallel to it.
constexpr float kParallel = 1e-12f;

// Mirrored objects have negative scale factors; the absolute values keep radii from turning
// negative.
Vector3 AbsScale(const Transform* t) {
  Vector3 s = t->lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
}  // namespace

Vector3 Collider::worldCenter() const { return transform()->TransformPoint(center_); }

// The largest axis wins, so a radius of 0.5 under scale (1, 3, 2) becomes 1.5 and the sphere stays
// a sphere.
float Collider::worldRadius() const {
  Vector3 s = AbsScale(transform());
  return radius_ * std::max({s.x, s.y, s.z});
}

// The comparison is strict: two spheres of radius 0.5 whose centres are exactly 1 apart only touch
// and do not overlap.
bool Collider::Overlaps(const Collider& other) const {
  return Vector3::Distance(worldCenter(), other.worldCenter()) < worldRadius() + other.worldRadius();
}

// The direction is the difference of two mapped points, so translation cancels out. It must not be
// normalized: under scale 2 a world direction (1, 0, 0) becomes (0.5, 0, 0), and that shorter
// length is what keeps t equal to the world distance.
void Collider::ToLocal(const Vector3& origin, const Vector3& direction, Vector3& localOrigin,
                       Vector3& localDirection) const {
  localOrigin = transform()->InverseTransformPoint(origin);
  localDirection = transform()->InverseTransformPoint(origin + direction) - localOrigin;
}

// t serves as the distance as it is, which holds only because callers pass a unit world direction.
void Collider::Hit(const Vector3& origin, const Vector3& direction, float t, RaycastHit& hit) const {
  hit.point = origin + direction * t;
  hit.distance = t;
  hit.collider = Ref<Collider>(const_cast<Collider*>(this));
}

// Solves the quadratic for a ray and a sphere with the leading factor left out, which is right
// only for a unit direction. From 5 units away, aimed at the centre of a sphere of radius 1: b =
// -5, c = 24, disc = 1 and t = 4.
bool Collider::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit) const {
  const Vector3 oc = origin - worldCenter();
  const float r = worldRadius();
  const float b = Vector3::Dot(oc, direction);
  const float c = oc.SqrMagnitude() - r * r;
  if (c <= 0) return false;  // starts inside
  const float disc = b * b - c;
  if (disc < 0) return false;
  // The smaller root is the entry point. It is negative when the sphere lies behind the origin,
  // since starts inside were already turned away.
  const float t = -b - std::sqrt(disc);
  if (t < 0 || t > maxDistance) return false;
  Hit(origin, direction, t, hit);
  return true;
}

BoxCollider::~BoxCollider() = default;

// Half the diagonal of the scaled box: a unit cube at scale 1 gives about 0.87, enough to reach
// its corners.
float BoxCollider::worldRadius() const { return Vector3::Scale(size, AbsScale(transform())).Magnitude() / 2; }

// Intersects the ray with the three pairs of parallel faces in local space, narrowing the range
// tmin to tmax at each axis. For a box of size 2 at the origin and a ray from (-5, 0, 0) along +x,
// the x faces give 4 and 6, y and z are parallel and within bounds, and the hit is at 4.
bool BoxCollider::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit) const {
  Vector3 o, d;
  ToLocal(origin, direction, o, d);
  const Vector3 half = size / 2, c = center();
  const float lo[3] = {c.x - std::fabs(half.x), c.y - std::fabs(half.y), c.z - std::fabs(half.z)};
  const float hi[3] = {c.x + std::fabs(half.x), c.y + std::fabs(half.y), c.z + std::fabs(half.z)};
  const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
  bool inside = true;
  float tmin = -Physics::kInfinity, tmax = Physics::kInfinity;
  for (int i = 0; i < 3; ++i) {
    inside = inside && os[i] > lo[i] && os[i] < hi[i];
    // Dividing by a direction this close to zero would give useless values, so a parallel ray is
    // judged by position alone: outside the faces it misses, between them the axis sets no limit.
    if (std::fabs(ds[i]) < kParallel) {
      if (os[i] < lo[i] || os[i] > hi[i]) return false;
      continue;
    }
    float t1 = (lo[i] - os[i]) / ds[i], t2 = (hi[i] - os[i]) / ds[i];
    // A ray travelling towards negative coordinates meets the high face first, so the two are put
    // in order.
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    // The ray leaves one pair of faces before it enters another, so it passes beside the box.
    if (tmin > tmax) return false;
  }
  // A negative tmin means that the box lies behind the origin or around it.
  if (inside || tmin < 0 || tmin > maxDistance) return false;
  Hit(origin, direction, tmin, hit);
  return true;
}

PlaneCollider::~PlaneCollider() = default;

// The rectangle's second size runs along z, so size.y is paired with the z scale. The default 10
// by 10 at scale 1 gives about 7.07.
float PlaneCollider::worldRadius() const {
  Vector3 s = AbsScale(transform());
  return std::hypot(size.x * s.x, size.y * s.z) / 2;
}

bool PlaneCollider::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                            RaycastHit& hit) const {
  Vector3 o, d;
  ToLocal(origin, direction, o, d);
  // A ray parallel to the plane never hits, even when it lies in it.
  if (std::fabs(d.y) < kParallel) return false;
  const Vector3 c = center();
  const float t = (c.y - o.y) / d.y;
  if (t < 0 || t > maxDistance) return false;
  const Vector3 p = o + d * t;
  if (std::fabs(p.x - c.x) > std::fabs(size.x) / 2 || std::fabs(p.z - c.z) > std::fabs(size.y) / 2) return false;
  Hit(origin, direction, t, hit);
  return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int32_t layerMask) {
  Engine* e = Engine::Current();
  // The shapes need a unit direction; normalizing here also makes maxDistance and the reported
  // distance world units, whatever length the caller passed.
  const Vector3 dir = direction.Normalized();
  if (!e || dir == Vector3{}) return false;
  bool found = false;
  RaycastHit best;
  for (const Ref<Collider>& ref : e->scene().colliders_) {
    const Collider* c = ref.Get();
    // The mask is tested as unsigned bits, so the default -1 accepts layers 0 to 31; layer 3 tests
    // the bit of value 8.
    if (!c || !c->isActiveAndEnabled() || !(static_cast<uint32_t>(layerMask) & (1u << c->gameObject()->layer()))) continue;
    RaycastHit h;
    // With equal distances the collider earlier in the scene's list is kept.
    if (c->Raycast(origin, dir, maxDistance, h) && (!found || h.distance < best.distance)) {
      best = h;
      found = true;
    }
  }
  if (found) hit = best;
  return found;
}

namespace {

enum class Contact { Enter, Stay, Exit };

// Each side's script components hear about the other side.
void Deliver(const Ref<Collider>& a, const Ref<Collider>& b, Contact kind) {
  auto send = [kind](const Ref<Collider>& self, const Ref<Collider>& other) {
    if (!self || !other) return;
    // Handlers may destroy or disable components, so the receivers are gathered first as refs and
    // checked again before each call.
    std::vector<Ref<ScriptComponent>> receivers;
    for (ScriptComponent* s : self->gameObject()->GetComponents<ScriptComponent>()) receivers.emplace_back(s);
    for (auto& ref : receivers) {
      ScriptComponent* s = ref.Get();
      Collider* o = other.Get();
      if (!s || !o || !s->isActiveAndEnabled()) continue;
      switch (kind) {
        case Contact::Enter: Lifecycle::Call(s, "OnTriggerEnter", [s, o] { s->OnTriggerEnter(o); }); break;
        case Contact::Stay: Lifecycle::Call(s, "OnTriggerStay", [s, o] { s->OnTriggerStay(o); }); break;
        case Contact::Exit: Lifecycle::Call(s, "OnTriggerExit", [s, o] { s->OnTriggerExit(o); }); break;
      }
    }
  };
  send(a, b);
  send(b, a);
}

}  // namespace

void Engine::StepPhysics() {
  std::vector<Ref<Collider>> live;
  for (auto& ref : scene_->colliders_)
    if (ref && ref->isActiveAndEnabled()) live.push_back(ref);

  // Each pair is formed once, earlier collider first. No script runs while pairs are collected, so
  // the refs taken into live still hold.
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> now;
  for (size_t i = 0; i < live.size(); ++i)
    for (size_t j = i + 1; j < live.size(); ++j) {
      Collider* a = live[i].Get();
      Collider* b = live[j].Get();
      if (a->gameObject() == b->gameObject()) continue;
      if (!a->isTrigger() && !b->isTrigger()) continue;
      if (a->Overlaps(*b)) now.emplace_back(live[i], live[j]);
    }

  // Compares in order, so (A, B) does not match (B, A). This relies on colliders keeping their
  // relative order in the scene's list from step to step.
  auto same = [](const auto& p, const auto& q) {
    return p.first.Get() == q.first.Get() && p.second.Get() == q.second.Get();
  };
  auto previous = std::move(contacts_);
  // Stored before any handler runs; the loops below walk the local lists and not the member.
  contacts_ = now;
  for (auto& old : previous) {
    if (!old.first || !old.second) continue;
    // Such a pair is dropped silently. If both colliders are live and overlapping at a later step,
    // it counts as new and gets Enter again.
    if (!old.first->isActiveAndEnabled() || !old.second->isActiveAndEnabled()) continue;
    if (std::none_of(now.begin(), now.end(), [&](auto& p) { return same(p, old); }))
      Deliver(old.first, old.second, Contact::Exit);
  }
  for (auto& pair : now) {
    bool stays = std::any_of(previous.begin(), previous.end(), [&](auto& p) { return same(p, pair); });
    Deliver(pair.first, pair.second, stays ? Contact::Stay : Contact::Enter);
  }
}

}  // namespace engine
