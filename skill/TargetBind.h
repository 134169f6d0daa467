// A target proxy: one per target slot, beside the caster's model. The skill's tracks are bound to the
// proxies; each follows the bones of the target it is given, so the tracks act where the target stands.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "skill/PlayerBone.h"

namespace skill {

class TargetBind final : public engine::ScriptComponent {
 public:
  ~TargetBind() override;

  engine::Ref<PlayerBone> bone;         // the followed target; empty: idle
  engine::Ref<engine::Transform> body;  // moved to the target's spine

  // With a bone: the proxy goes to the bone's object and `body` to its spine. Content must set both;
  // an empty one is an error (std::logic_error) in every frame, which the engine logs.
  void Update() override;
};

}  // namespace skill
