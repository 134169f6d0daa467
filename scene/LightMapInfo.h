// Per-renderer lightmap data of an object template, and the baked cube maps of its reflection probes,
// put back every time its object is enabled: the lightmap set of the scene a template is placed in does
// not know the template's renderers, and other objects may have changed their data in between.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Lighting.h"
#include "platform/render/Renderer.h"

struct LightmapRendererData {
  engine::Ref<engine::Renderer> renderer;
  int32_t lightmapIndex = -1;  // -1: no lightmap
  engine::Vector4 lightmapScaleOffset{1, 1, 0, 0};
};

struct ReflectionProbeData {
  engine::Ref<engine::ReflectionProbe> profe;
  engine::Ref<engine::Texture> refTex;
};

class LightMapInfo final : public engine::ScriptComponent {
 public:
  ~LightMapInfo() override;

  std::optional<std::vector<LightmapRendererData>> rendererData;
  std::optional<std::vector<ReflectionProbeData>> probeData;
  std::optional<LightmapRendererData> terrainRendererData;  // only ever cleared

  // For authoring tools: the lightmapped renderers on the object and its active descendants, and the baked
  // probes found the same way (realtime and custom ones are left out), in the engine's search order.
  void SaveLightMap();
  // The stored values back onto the renderers, and the stored cube maps onto the probes as their custom
  // ones. Renderers and probes destroyed since are skipped; without rendererData nothing happens.
  void LoadLightMap();
  // Drops the renderer data; the probe data stays.
  void Clear();

  void OnEnable() override { LoadLightMap(); }
};
