#include "bindings/Bindings.h"
#include "platform/engine/Transform.h"
#include "platform/script/Binding.h"

namespace bindings {

using engine::Transform;

namespace {
Transform* find(Transform& t, const std::string& path) { return t.Find(path); }
}  // namespace

void RegisterTransform(script::State& s) {
  script::Class<Transform>(s, "", "Transform")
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
      .ReadOnly<&Transform::right>("right")
      .ReadOnly<&Transform::up>("up")
      .ReadOnly<&Transform::parent>("parent")
      .ReadOnly<&Transform::childCount>("childCount")
      .Func<script::Defaults<&Transform::SetParent, true>>("SetParent")
      .Func<&Transform::GetChild>("GetChild")
      .Method<&find>("Find")
      .Func<&Transform::TransformPoint>("TransformPoint")
      .Func<&Transform::InverseTransformPoint>("InverseTransformPoint");
}

}  // namespace bindings
