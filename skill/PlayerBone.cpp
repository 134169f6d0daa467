#include "skill/PlayerBone.h"

#include <vector>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"

namespace skill {

namespace {
const engine::DeclareKind<PlayerBone> kPlayerBoneKind("PlayerBone", engine::Fields<PlayerBone>()
                                                                        .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                                        .Add<&PlayerBone::hphead>("hphead")
                                                                        .Add<&PlayerBone::root>("root")
                                                                        .Add<&PlayerBone::spine>("spine")
                                                                        .Add<&PlayerBone::atkBone>("atkBone")
                                                                        .Add<&PlayerBone::exBone1>("exBone1")
                                                                        .Add<&PlayerBone::exBone2>("exBone2")
                                                                        .Add<&PlayerBone::exBone3>("exBone3")
                                                                        .table);
}

PlayerBone::~PlayerBone() = default;

engine::Transform* PlayerBone::GetChild(engine::Transform* parentTF, std::string_view childName) {
  if (!parentTF) return nullptr;
  // An explicit stack, so that a deep hierarchy cannot exhaust the native one; the order is that of the
  // recursive search.
  std::vector<engine::Transform*> pending{parentTF};
  while (!pending.empty()) {
    engine::Transform* t = pending.back();
    pending.pop_back();
    if (engine::Transform* hit = t->Find(childName)) return hit;
    for (int i = t->childCount() - 1; i >= 0; --i) pending.push_back(t->GetChild(i));
  }
  return nullptr;
}

void PlayerBone::Awake() {
  if (!exBone1) exBone1 = GetChild(transform(), "exBone1");
}

}  // namespace skill
