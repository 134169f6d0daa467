#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "scene/QualityCtrl.h"

namespace bindings {

using QualityType = QualityCtrl::QualityType;

void RegisterQualityType(script::State& s) {
  script::Enum<QualityType>(s, "QualityCtrl", "QualityType")
      .Value("LOW", QualityType::LOW)
      .Value("MIDDLE", QualityType::MIDDLE)
      .Value("HIGHT", QualityType::HIGHT)
      .Value("VERYHIGH", QualityType::VERYHIGH);
}

}  // namespace bindings
