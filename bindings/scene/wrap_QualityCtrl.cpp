#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "scene/QualityCtrl.h"

namespace bindings {

void RegisterQualityCtrl(script::State& s) {
  script::Class<QualityCtrl>(s, "", "QualityCtrl")
      .Base<engine::ScriptComponent>()
      .StaticProp<&QualityCtrl::GlobalQuality, &QualityCtrl::SetGlobalQuality>("GlobalQuality")
      .Prop<&QualityCtrl::NeedQuality, &QualityCtrl::SetNeedQuality>("NeedQuality");
}

}  // namespace bindings
