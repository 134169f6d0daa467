#include "bindings/Bindings.h"
#include "platform/script/Binding.h"
#include "scene/SceneEnvir.h"

template <>
struct script::Record<LightmapTextureData> {
  static constexpr const char* name = "LightmapTextureData";
  static constexpr auto fields = std::tuple{script::RecordField<&LightmapTextureData::lightmapDir>("lightmapDir"),
                                            script::RecordField<&LightmapTextureData::lightmapColor>("lightmapColor")};
};

namespace bindings {

void RegisterSceneEnvir(script::State& s) {
  script::Class<SceneEnvir>(s, "", "SceneEnvir")
      .Base<engine::ScriptComponent>()
      .Func<&SceneEnvir::SaveFromScene>("SaveFromScene")
      .Func<&SceneEnvir::SaveLightMap>("SaveLightMap")
      .Func<&SceneEnvir::LoadEnvir>("LoadEnvir")
      .Func<&SceneEnvir::LoadRenderSetting>("LoadRenderSetting")
      .Func<&SceneEnvir::LoadLightMap>("LoadLightMap")
      .Func<&SceneEnvir::ClearLightMap>("ClearLightMap")
      .Field<&SceneEnvir::skybox>("skybox")
      .Field<&SceneEnvir::source>("source")
      .Field<&SceneEnvir::ambientLight>("ambientLight")
      .Field<&SceneEnvir::ambientEquatorColor>("ambientEquatorColor")
      .Field<&SceneEnvir::ambientGroundColor>("ambientGroundColor")
      .Field<&SceneEnvir::ambientSkyColor>("ambientSkyColor")
      .Field<&SceneEnvir::ambientIntensity>("ambientIntensity")
      .Field<&SceneEnvir::usefog>("usefog")
      .Field<&SceneEnvir::fogcolor>("fogcolor")
      .Field<&SceneEnvir::fogDensity>("fogDensity")
      .Field<&SceneEnvir::fogMode>("fogMode")
      .Field<&SceneEnvir::fogStart>("fogStart")
      .Field<&SceneEnvir::fogEnd>("fogEnd")
      .Field<&SceneEnvir::textureData>("textureData")
      .Field<&SceneEnvir::lightMapsMode>("lightMapsMode");
}

}  // namespace bindings
