/*
 * Registers the bone component with its references and finds named parts below a transform. Awake
 * uses the same static search that SkillCtrl uses for its shadow, and only exBone1 has this
 * fallback; the other bones stay as they were set.
 */
#include "skill/PlayerBone.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/engine/GameObject.h"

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
  engine::Transform* hit = nullptr;
  // Each visited object is asked for the child by name, and returning false ends the walk at the
  // first hit. The parent is asked before its children are visited, so its direct child wins over
  // a deeper one of the same name.
  parentTF->gameObject()->Walk(true, [&](engine::GameObject& go) {
    hit = go.transform()->Find(childName);
    return hit == nullptr;
  });
  return hit;
}

void PlayerBone::Awake() {
  // A reference already set is kept; it stays null when the model has no such part.
  if (!exBone1) exBone1 = GetChild(transform(), "exBone1");
}

}  // namespace skill
