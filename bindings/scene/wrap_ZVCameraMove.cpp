// Script registration of ZVCameraMove. SetPosition takes (x, y) or (x, y, time); time 0 places at once.
#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "scene/ZVCameraMove.h"

namespace bindings {

void RegisterZVCameraMove(script::State& s) {
  script::Class<ZVCameraMove>(s, "", "ZVCameraMove")
      .Base<engine::ScriptComponent>()
      .Func<&ZVCameraMove::SetMoveRect>("SetMoveRect")
      .Func<&ZVCameraMove::MoveDelta>("MoveDelta")
      .Func<&ZVCameraMove::SetDampMove>("SetDampMove")
      .Func<script::Defaults<&ZVCameraMove::SetPosition, 0>>("SetPosition")
      .Field<&ZVCameraMove::left>("left")
      .Field<&ZVCameraMove::right>("right")
      .Field<&ZVCameraMove::top>("top")
      .Field<&ZVCameraMove::down>("down")
      .Field<&ZVCameraMove::scalex>("scalex")
      .Field<&ZVCameraMove::scaley>("scaley")
      .Field<&ZVCameraMove::damp>("damp")
      .Field<&ZVCameraMove::boundrect>("boundrect")
      .Field<&ZVCameraMove::boundtime>("boundtime");
}

}  // namespace bindings
