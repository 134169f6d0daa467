// Script registration of ImageEffect_RadialBlur: OnDisable does nothing, OnDestroy destroys the material
// at once.
#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "scene/ImageEffect_RadialBlur.h"

namespace bindings {

void RegisterImageEffect_RadialBlur(script::State& s) {
  script::Class<ImageEffect_RadialBlur>(s, "", "ImageEffect_RadialBlur")
      .Base<engine::ScriptComponent>()
      .Func<&ImageEffect_RadialBlur::OnDisable>("OnDisable")
      .Func<&ImageEffect_RadialBlur::OnDestroy>("OnDestroy")
      .Field<&ImageEffect_RadialBlur::RadialBlurShader>("RadialBlurShader")
      .Field<&ImageEffect_RadialBlur::SampleDist>("SampleDist")
      .Field<&ImageEffect_RadialBlur::SampleStrength>("SampleStrength");
}

}  // namespace bindings
