// The global render settings and the lightmap set, stored on a scene object and put back when scripts
// ask: scenes carry the environment they were authored with, and scripts restore it after loading them.
// Nothing here changes by itself. Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Lighting.h"

// One entry of the lightmap set, as saved.
struct LightmapTextureData {
  engine::Ref<engine::Texture> lightmapDir;
  engine::Ref<engine::Texture> lightmapColor;
};

class SceneEnvir final : public engine::ScriptComponent {
 public:
  ~SceneEnvir() override;

  engine::Ref<engine::Material> skybox;
  engine::AmbientMode source = engine::AmbientMode::Skybox;
  engine::Color ambientLight = engine::Color::clear();
  engine::Color ambientEquatorColor = engine::Color::clear();
  engine::Color ambientGroundColor = engine::Color::clear();
  engine::Color ambientSkyColor = engine::Color::clear();
  float ambientIntensity = 1;
  bool usefog = true;
  engine::Color fogcolor = engine::Color::clear();
  float fogDensity = 0.01f;
  engine::FogMode fogMode = engine::FogMode::Exponential;
  float fogStart = 0;
  float fogEnd = 300;
  // None until a save finds a lightmap set.
  std::optional<std::vector<LightmapTextureData>> textureData;
  engine::LightmapsMode lightMapsMode = engine::LightmapsMode::NonDirectional;

  // The engine's render settings into the fields.
  void SaveFromScene();
  // The engine's lightmap set (none when it is empty) and lightmaps mode into the fields.
  void SaveLightMap();
  // LoadRenderSetting, then LoadLightMap.
  void LoadEnvir();
  // The fields back into the engine's render settings.
  void LoadRenderSetting();
  // A new lightmap set from textureData (an absent list counts as empty), and the lightmaps mode.
  void LoadLightMap();
  // Empties the engine's lightmap set; nothing else.
  void ClearLightMap();
};
