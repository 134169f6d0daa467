#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "scene/SmoothFollow.h"

namespace bindings {

void RegisterSmoothFollow(script::State& s) {
  script::Class<SmoothFollow>(s, "", "SmoothFollow")
      .Base<engine::ScriptComponent>()
      .Field<&SmoothFollow::speed>("speed")
      .Field<&SmoothFollow::follow>("follow");
}

}  // namespace bindings
