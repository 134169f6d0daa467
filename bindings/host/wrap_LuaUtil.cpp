#include "bindings/Bindings.h"
#include "host/LuaUtil.h"
#include "platform/script/Binding.h"

namespace bindings {

using host::Tolmerin::LuaUtil;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

void RegisterLuaUtil(script::State& s) {
  script::Library<LuaUtil>(s, "Tolmerin", "LuaUtil")
      .Func<static_cast<void (*)(GameObject*, float, float, float)>(&LuaUtil::SetGoLocalPos),
            static_cast<void (*)(Transform*, float, float, float)>(&LuaUtil::SetGoLocalPos)>("SetGoLocalPos")
      .Func<static_cast<void (*)(GameObject*, float, float, float)>(&LuaUtil::SetGoLocalEuler),
            static_cast<void (*)(Transform*, float, float, float)>(&LuaUtil::SetGoLocalEuler)>("SetGoLocalEuler")
      .Func<&LuaUtil::SetTrPos>("SetTrPos")
      .Func<static_cast<void (*)(GameObject*, bool)>(&LuaUtil::SetActive),
            static_cast<void (*)(Transform*, bool)>(&LuaUtil::SetActive)>("SetActive")
      .Func<&LuaUtil::SetTrForwardV>("SetTrForwardV")
      .Func<&LuaUtil::SetTrPosV>("SetTrPosV")
      .Func<&LuaUtil::SetTrEulerV>("SetTrEulerV");
}

}  // namespace bindings
