// Script registration of the EngineUtils static library.
#include "bindings/Bindings.h"
#include "platform/render/Camera.h"
#include "platform/script/Binding.h"
#include "scene/EngineUtils.h"

namespace bindings {

using engine::Vector3;

void RegisterEngineUtils(script::State& s) {
  script::Library<EngineUtils>(s, "", "EngineUtils")
      .Func<&EngineUtils::CheckInSector>("CheckInSector")
      .Func<&EngineUtils::CheckCircleRadius>("CheckCircleRadius")
      .Func<&EngineUtils::CheckCircleAngel>("CheckCircleAngel")
      .Func<&EngineUtils::CheckInSquare>("CheckInSquare")
      .Func<&EngineUtils::ToPlane>("ToPlane")
      .Func<&EngineUtils::GetTransform>("GetTransform")
      .Func<script::Defaults<&EngineUtils::World2PT, nullptr>>("World2PT")
      .Func<script::Defaults<&EngineUtils::World2VP, nullptr>>("World2VP")
      .Func<static_cast<bool (*)(const Vector3&)>(&EngineUtils::CheckInScreen),
            static_cast<bool (*)(const Vector3&, float, float)>(&EngineUtils::CheckInScreen)>("CheckInScreen")
      .Func<&EngineUtils::CheckInViewport>("CheckInViewport")
      .StaticField<&EngineUtils::bodyUpOff>("bodyUpOff")
      .StaticField<&EngineUtils::checkGroundOff>("checkGroundOff");
}

}  // namespace bindings
