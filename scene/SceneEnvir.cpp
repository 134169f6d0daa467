/*
 * Copies a scene's environment, meaning skybox, ambient light, fog and lightmaps, between this
 * component and the engine's current global settings. SaveFromScene and SaveLightMap take the
 * settings in; LoadEnvir puts them back through LoadRenderSetting and LoadLightMap. The global
 * settings are shared, so a load overwrites what an earlier one left there.
 */
#include "scene/SceneEnvir.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"

using engine::LightmapData;
using engine::LightmapSettings;
using engine::RenderSettings;

namespace engine {
template <>
struct RecordFields<LightmapTextureData> {
  // The table is built on the first call and the same one is returned from then on. It describes a
  // single entry of textureData.
  static const FieldTable& Fields() {
    static const FieldTable t = engine::Fields<LightmapTextureData>()
                                    .Add<&LightmapTextureData::lightmapDir>("lightmapDir")
                                    .Add<&LightmapTextureData::lightmapColor>("lightmapColor")
                                    .table;
    return t;
  }
};
}  // namespace engine

namespace {
const engine::DeclareKind<SceneEnvir> kSceneEnvirKind("SceneEnvir",
                                                      engine::Fields<SceneEnvir>()
                                                          .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                          .Add<&SceneEnvir::skybox>("skybox")
                                                          .Add<&SceneEnvir::source>("source")
                                                          .Add<&SceneEnvir::ambientLight>("ambientLight")
                                                          .Add<&SceneEnvir::ambientEquatorColor>("ambientEquatorColor")
                                                          .Add<&SceneEnvir::ambientGroundColor>("ambientGroundColor")
                                                          .Add<&SceneEnvir::ambientSkyColor>("ambientSkyColor")
                                                          .Add<&SceneEnvir::ambientIntensity>("ambientIntensity")
                                                          .Add<&SceneEnvir::usefog>("usefog")
                                                          .Add<&SceneEnvir::fogcolor>("fogcolor")
                                                          .Add<&SceneEnvir::fogDensity>("fogDensity")
                                                          .Add<&SceneEnvir::fogMode>("fogMode")
                                                          .Add<&SceneEnvir::fogStart>("fogStart")
                                                          .Add<&SceneEnvir::fogEnd>("fogEnd")
                                                          .Add<&SceneEnvir::textureData>("textureData")
                                                          .Add<&SceneEnvir::lightMapsMode>("lightMapsMode")
                                                          .table);
}  // namespace

SceneEnvir::~SceneEnvir() = default;

// Mirror of LoadRenderSetting: a setting added to one has to be added to the other, and to the
// field table if it is to be stored. Some names differ between the sides, such as source for
// ambientMode and usefog for fog.
void SceneEnvir::SaveFromScene() {
  const RenderSettings& rs = RenderSettings::Current();
  skybox = rs.skybox;
  source = rs.ambientMode;
  ambientEquatorColor = rs.ambientEquatorColor;
  ambientGroundColor = rs.ambientGroundColor;
  ambientSkyColor = rs.ambientSkyColor;
  ambientLight = rs.ambientLight;
  ambientIntensity = rs.ambientIntensity;
  usefog = rs.fog;
  fogcolor = rs.fogColor;
  fogDensity = rs.fogDensity;
  fogMode = rs.fogMode;
  fogStart = rs.fogStartDistance;
  fogEnd = rs.fogEndDistance;
}

void SceneEnvir::SaveLightMap() {
  // Old entries go first, so saving a scene without lightmaps leaves textureData absent and not an
  // empty list. With two lightmaps it gets two entries in the same order.
  textureData.reset();
  const LightmapSettings& ls = LightmapSettings::Current();
  if (!ls.lightmaps.empty()) {
    textureData.emplace();
    for (const LightmapData& d : ls.lightmaps) textureData->push_back({.lightmapDir = d.lightmapDir, .lightmapColor = d.lightmapColor});
  }
  // Stored even when there are no lightmaps, since LoadLightMap always writes the mode back.
  lightMapsMode = ls.lightmapsMode;
}

// The two halves touch separate global settings and can also be called on their own.
void SceneEnvir::LoadEnvir() {
  LoadRenderSetting();
  LoadLightMap();
}

void SceneEnvir::LoadRenderSetting() {
  RenderSettings& rs = RenderSettings::Current();
  rs.skybox = skybox;
  rs.ambientMode = source;
  rs.ambientEquatorColor = ambientEquatorColor;
  rs.ambientGroundColor = ambientGroundColor;
  rs.ambientSkyColor = ambientSkyColor;
  rs.ambientLight = ambientLight;
  rs.ambientIntensity = ambientIntensity;
  rs.fog = usefog;
  rs.fogColor = fogcolor;
  rs.fogDensity = fogDensity;
  rs.fogMode = fogMode;
  rs.fogStartDistance = fogStart;
  rs.fogEndDistance = fogEnd;
}

void SceneEnvir::LoadLightMap() {
  LightmapSettings& ls = LightmapSettings::Current();
  // Cleared before the test, so a scene without stored lightmaps does not keep those of the scene
  // before it.
  ls.lightmaps.clear();
  // An absent list and an empty one are treated alike.
  if (textureData && !textureData->empty()) {
    // The new set is built aside and moved in whole, in the stored order, so the global list goes
    // from empty to complete in one assignment.
    std::vector<LightmapData> set;
    set.reserve(textureData->size());
    for (const LightmapTextureData& d : *textureData) set.push_back({.lightmapColor = d.lightmapColor, .lightmapDir = d.lightmapDir});
    ls.lightmaps = std::move(set);
  }
  ls.lightmapsMode = lightMapsMode;
}

// Empties only the global list: the lightmap mode and the entries stored in a component stay, so
// LoadLightMap can bring them back.
void SceneEnvir::ClearLightMap() { LightmapSettings::Current().lightmaps.clear(); }
