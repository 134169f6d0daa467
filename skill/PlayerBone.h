// The anchor bones of a character model, which target proxies (TargetBind) follow, and the child search
// the skill components use to find named parts of a model.
#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace skill {

class PlayerBone final : public engine::ScriptComponent {
 public:
  ~PlayerBone() override;

  engine::Ref<engine::Transform> hphead;  // above the head (health bar)
  engine::Ref<engine::Transform> root;
  engine::Ref<engine::Transform> spine;   // the proxies' body follows it
  engine::Ref<engine::Transform> atkBone;
  engine::Ref<engine::Transform> exBone1;  // found by the name "exBone1" at creation when empty
  engine::Ref<engine::Transform> exBone2;
  engine::Ref<engine::Transform> exBone3;

  // The first descendant named `childName`: a direct child (or a "/" path) of `parentTF` wins, then each
  // child's subtree in index order, depth first. Null when there is none, or without a parent.
  static engine::Transform* GetChild(engine::Transform* parentTF, std::string_view childName);

  void Awake() override;
};

}  // namespace skill
