#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "scene/SceneConf.h"

namespace bindings {

using SceneType = SceneConf::SceneType;

void RegisterSceneConf(script::State& s) {
  // The type's values cross to scripts, but scripts get no table of them.
  script::HiddenEnum<SceneType>(s, "SceneConf", "SceneType")
      .Value("NONE", SceneType::NONE)
      .Value("HOME", SceneType::HOME)
      .Value("GATE", SceneType::GATE)
      .Value("ROLE", SceneType::ROLE)
      .Value("MOVIES", SceneType::MOVIES)
      .Value("EX1", SceneType::EX1)
      .Value("Ex2", SceneType::Ex2)
      .Value("Ex3", SceneType::Ex3);
  script::Class<SceneConf>(s, "", "SceneConf")
      .Base<engine::ScriptComponent>()
      .Field<&SceneConf::type>("type")
      .Field<&SceneConf::mainCamera>("mainCamera")
      .Field<&SceneConf::animCamera>("animCamera")
      .Field<&SceneConf::exCamera1>("exCamera1")
      .Field<&SceneConf::exCamera2>("exCamera2")
      .Field<&SceneConf::center>("center");
}

}  // namespace bindings
