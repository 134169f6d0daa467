/*
 * Registers transforms for scripts: position, rotation and scale, direction vectors, the hierarchy
 * and point conversion. Writes go through setters, so assigning position runs SetPosition.
 * lossyScale, parent and childCount are read-only, and a new parent is given through SetParent.
 */
#include "bindings/engine/EngineTypes.h"
#include "platform/engine/Transform.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::Transform;

namespace {
// Fixes the signature that scripts call, with the path as a string, and forwards to the
// transform's own Find.
Transform* find(Transform& t, const std::string& path) { return t.Find(path); }
}  // namespace

void RegisterTransform(script::State& s, const char* name) {
  // Two calls have an optional last argument: SetParent then passes true, and Rotate uses
  // Space::Self, so a script that wants World must say so.
  script::Class<Transform>(s, "", name)
      .Base<engine::Component>()
      .Prop<&Transform::position, &Transform::SetPosition>("position")
      .Prop<&Transform::localPosition, &Transform::SetLocalPosition>("localPosition")
      .Prop<&Transform::rotation, &Transform::SetRotation>("rotation")
      .Prop<&Transform::localRotation, &Transform::SetLocalRotation>("localRotation")
      .Prop<&Transform::eulerAngles, &Transform::SetEulerAngles>("eulerAngles")
      .Prop<&Transform::localEulerAngles, &Transform::SetLocalEulerAngles>("localEulerAngles")
      .Prop<&Transform::localScale, &Transform::SetLocalScale>("localScale")
      .ReadOnly<&Transform::lossyScale>("lossyScale")
      .Prop<&Transform::forward, &Transform::SetForward>("forward")
      .Prop<&Transform::right, &Transform::SetRight>("right")
      .Prop<&Transform::up, &Transform::SetUp>("up")
      .ReadOnly<&Transform::parent>("parent")
      .ReadOnly<&Transform::childCount>("childCount")
      .Func<script::Defaults<&Transform::SetParent, true>>("SetParent")
      .Func<&Transform::GetChild>("GetChild")
      .Method<&find>("Find")
      .Func<&Transform::TransformPoint>("TransformPoint")
      .Func<&Transform::InverseTransformPoint>("InverseTransformPoint")
      .Func<script::Defaults<&Transform::Rotate, Transform::Space::Self>>("Rotate");
}

}  // namespace bindings
