// Script registration of VirtualCamRotate. RevertCam takes (tweenid) or (tweenid, time); time 1 when left
// out.
#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "scene/VirtualCamRotate.h"

namespace bindings {

void RegisterVirtualCamRotate(script::State& s) {
  script::Class<VirtualCamRotate>(s, "", "VirtualCamRotate")
      .Base<engine::ScriptComponent>()
      .Func<script::Defaults<&VirtualCamRotate::RevertCam, 1>>("RevertCam")
      .Field<&VirtualCamRotate::maxLeftAngel>("maxLeftAngel")
      .Field<&VirtualCamRotate::maxRightAngel>("maxRightAngel")
      .Field<&VirtualCamRotate::maxUpAngel>("maxUpAngel")
      .Field<&VirtualCamRotate::maxDownAngel>("maxDownAngel")
      .Field<&VirtualCamRotate::minForward>("minForward")
      .Field<&VirtualCamRotate::maxForward>("maxForward")
      .Field<&VirtualCamRotate::leftright>("leftright")
      .Field<&VirtualCamRotate::updown>("updown");
}

}  // namespace bindings
