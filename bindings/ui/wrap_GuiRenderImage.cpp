// Script registration of GuiRenderImage: 3D models drawn into a UI image (ui/GuiRenderImage.h).
#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "ui/GuiRenderImage.h"

namespace bindings {

namespace {
using Self = GuiRenderImage;
using One = void (Self::*)(ui::ImageDisplay*);
using Two = void (Self::*)(ui::ImageDisplay*, ui::ImageDisplay*);
}  // namespace

void RegisterGuiRenderImage(script::State& s) {
  // SetBackground takes one or two image displays; One and Two pick the overloads by parameter
  // count, and both go under one script name. The script names of the fields keep the leading
  // underscore and the spelling of the C++ members, _backgroupShader included, so renaming a
  // member means deciding whether its string, and the scripts using it, change too.
  script::Class<Self>(s, "", "GuiRenderImage")
      .Base<engine::Behaviour>()
      .Func<&Self::ForceRender>("ForceRender")
      .Func<&Self::Image>("Image")
      .Func<&Self::DestroyImage>("DestroyImage")
      .Func<&Self::RenderImage>("RenderImage")
      .Func<static_cast<One>(&Self::SetBackground), static_cast<Two>(&Self::SetBackground)>("SetBackground")
      .Func<&Self::SetMainTarget>("SetMainTarget")
      .Field<&Self::_backgroupShader>("_backgroupShader")
      .Field<&Self::_camera>("_camera")
      .Field<&Self::_root>("_root")
      .Field<&Self::_background>("_background")
      .Field<&Self::_model1>("_model1")
      .Field<&Self::_model2>("_model2")
      .Field<&Self::_model3>("_model3")
      .Field<&Self::_model4>("_model4")
      .Field<&Self::_model5>("_model5")
      .Field<&Self::_cacheTexture>("_cacheTexture")
      .Field<&Self::rtScale>("rtScale");
}

}  // namespace bindings
