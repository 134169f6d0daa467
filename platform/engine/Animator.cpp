/*
 * Records what the animator is told without playing anything: Play overwrites the state and counts
 * the call, even when the state is unchanged.
 */
#include "platform/engine/Animator.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"

namespace engine {

namespace {
const DeclareKind<Animator> kAnimatorKind("Animator", Fields<Animator>().Add<&Behaviour::SetEnabled>("enabled").table);
}

Animator::~Animator() = default;

void Animator::Play(std::string_view stateName) {
  state_ = stateName;
  ++plays_;
}

void Animator::SetInteger(std::string_view name, int value) { integers_[std::string(name)] = value; }

int Animator::GetInteger(std::string_view name) const {
  // A lookup with find leaves the map unchanged on a miss, which operator[] would not.
  auto it = integers_.find(name);
  return it == integers_.end() ? 0 : it->second;
}

}  // namespace engine
