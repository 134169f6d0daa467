/*
 * Declares the component kind with the fields content can set, then copies the followed bone's
 * positions onto the proxy and its body on each update.
 */
#include "skill/TargetBind.h"

#include <stdexcept>

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"

namespace skill {

namespace {
const engine::DeclareKind<TargetBind> kTargetBindKind("TargetBind", engine::Fields<TargetBind>()
                                                                        .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                                        .Add<&TargetBind::bone>("bone")
                                                                        .Add<&TargetBind::body>("body")
                                                                        .table);
}

TargetBind::~TargetBind() = default;

void TargetBind::Update() {
  PlayerBone* b = bone.Get();
  if (!b) return;
  // Done before the check below, so the proxy still follows its target when the body or the spine
  // is missing and the update throws.
  transform()->SetPosition(b->transform()->position());
  engine::Transform* spine = b->spine.Get();
  if (!body || !spine)
    throw std::logic_error("TargetBind " + GetName() + ": the proxy's body and the bone's spine must both be set");
  body->SetPosition(spine->position());
}

}  // namespace skill
