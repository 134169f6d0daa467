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
}  // namespace

Vector3 Collider::worldCenter() const { return transform()->TransformPoint(center_); }

float Collider::worldRadius() const {
  Vector3 s = transform()->lossyScale();
  return radius_ * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

bool Collider::Overlaps(const Collider& other) const {
  return Vector3::Distance(worldCenter(), other.worldCenter()) < worldRadius() + other.worldRadius();
}

namespace {

enum class Contact { Enter, Stay, Exit };

// Each side's script components hear about the other side.
void Deliver(const Ref<Collider>& a, const Ref<Collider>& b, Contact kind) {
  auto send = [kind](const Ref<Collider>& self, const Ref<Collider>& other) {
    if (!self || !other) return;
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

  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> now;
  for (size_t i = 0; i < live.size(); ++i)
    for (size_t j = i + 1; j < live.size(); ++j) {
      Collider* a = live[i].Get();
      Collider* b = live[j].Get();
      if (a->gameObject() == b->gameObject()) continue;
      if (!a->isTrigger() && !b->isTrigger()) continue;
      if (a->Overlaps(*b)) now.emplace_back(live[i], live[j]);
    }

  auto same = [](const auto& p, const auto& q) {
    return p.first.Get() == q.first.Get() && p.second.Get() == q.second.Get();
  };
  auto previous = std::move(contacts_);
  contacts_ = now;
  for (auto& old : previous) {
    if (!old.first || !old.second) continue;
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
