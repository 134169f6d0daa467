// Lighting: the global render settings (sky material, ambient light, fog), the lightmap set, lights and
// reflection probes. Nothing is lit headless: these hold what scenes and scripts set, for those who read
// it back.
//
// The render settings and the lightmap set are process-wide values, like the rest of the render records
// (Graphics.h): assigning a default-made value (`RenderSettings::Current() = {}`) gives back the settings
// of an empty scene. Their textures and materials are handles, so destroyed ones read as none.
// Main thread only.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace engine {

// Where ambient light comes from: the sky material, three gradient colours, one flat colour, or a cube map.
enum class AmbientMode { Skybox, Trilight, Flat, Custom };
enum class FogMode { Linear = 1, Exponential, ExponentialSquared };

struct RenderSettings {
  Ref<Material> skybox;
  AmbientMode ambientMode = AmbientMode::Skybox;
  Color ambientLight = Color::clear();         // flat ambient
  Color ambientEquatorColor = Color::clear();  // gradient ambient
  Color ambientGroundColor = Color::clear();
  Color ambientSkyColor = Color::clear();
  float ambientIntensity = 1;
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogStartDistance = 0;  // linear fog
  float fogEndDistance = 300;

  static RenderSettings& Current();
};

// Whether lightmaps hold light alone or light and its main direction.
enum class LightmapsMode { NonDirectional, CombinedDirectional };

// One entry of the lightmap set; renderers name it by index (Renderer::lightmapIndex).
struct LightmapData {
  Ref<Texture> lightmapColor;
  Ref<Texture> lightmapDir;
};

struct LightmapSettings {
  std::vector<LightmapData> lightmaps;
  LightmapsMode lightmapsMode = LightmapsMode::NonDirectional;

  static LightmapSettings& Current();
};

enum class LightType { Spot, Directional, Point };

class Light final : public Behaviour {
 public:
  ~Light() override;
  LightType type = LightType::Point;
};

// Baked probes use the cube map baking gave them, custom ones the one set on them; realtime ones render
// their own.
enum class ReflectionProbeMode { Baked, Realtime, Custom };

class ReflectionProbe final : public Behaviour {
 public:
  ~ReflectionProbe() override;
  ReflectionProbeMode mode = ReflectionProbeMode::Baked;
  Ref<Texture> bakedTexture;
  Ref<Texture> customBakedTexture;
};

template <>
struct EnumNames<AmbientMode> {
  static constexpr std::pair<const char*, AmbientMode> values[] = {{"Skybox", AmbientMode::Skybox},
                                                                   {"Trilight", AmbientMode::Trilight},
                                                                   {"Flat", AmbientMode::Flat},
                                                                   {"Custom", AmbientMode::Custom}};
};
template <>
struct EnumNames<FogMode> {
  static constexpr std::pair<const char*, FogMode> values[] = {{"Linear", FogMode::Linear},
                                                               {"Exponential", FogMode::Exponential},
                                                               {"ExponentialSquared", FogMode::ExponentialSquared}};
};
template <>
struct EnumNames<LightmapsMode> {
  static constexpr std::pair<const char*, LightmapsMode> values[] = {
      {"NonDirectional", LightmapsMode::NonDirectional}, {"CombinedDirectional", LightmapsMode::CombinedDirectional}};
};
template <>
struct EnumNames<LightType> {
  static constexpr std::pair<const char*, LightType> values[] = {
      {"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}};
};
template <>
struct EnumNames<ReflectionProbeMode> {
  static constexpr std::pair<const char*, ReflectionProbeMode> values[] = {{"Baked", ReflectionProbeMode::Baked},
                                                                           {"Realtime", ReflectionProbeMode::Realtime},
                                                                           {"Custom", ReflectionProbeMode::Custom}};
};

}  // namespace engine
