/*
 * Copies lightmap placement and baked probe textures into lists that are registered as fields, and
 * writes them back whenever the object is enabled. SaveLightMap fills the lists and LoadLightMap
 * only reads them. An absent list differs from an empty one: without rendererData a load stops
 * before it looks at the probes, so after Clear the probe data that was kept is not applied
 * either.
 */
#include "scene/LightMapInfo.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"

namespace engine {
// This table describes one record, which serves both the entries of rendererData and the single
// terrainRendererData.
template <>
struct RecordFields<LightmapRendererData> {
  static const FieldTable& Fields() {
    static const FieldTable t = engine::Fields<LightmapRendererData>()
                                    .Add<&LightmapRendererData::renderer>("renderer")
                                    .Add<&LightmapRendererData::lightmapIndex>("lightmapIndex")
                                    .Add<&LightmapRendererData::lightmapScaleOffset>("lightmapScaleOffset")
                                    .table;
    return t;
  }
};
template <>
struct RecordFields<ReflectionProbeData> {
  static const FieldTable& Fields() {
    static const FieldTable t = engine::Fields<ReflectionProbeData>()
                                    .Add<&ReflectionProbeData::profe>("profe")
                                    .Add<&ReflectionProbeData::refTex>("refTex")
                                    .table;
    return t;
  }
};
}  // namespace engine

namespace {
const engine::DeclareKind<LightMapInfo> kLightMapInfoKind("LightMapInfo",
                                                          engine::Fields<LightMapInfo>()
                                                              .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                              .Add<&LightMapInfo::rendererData>("rendererData")
                                                              .Add<&LightMapInfo::probeData>("probeData")
                                                              .Add<&LightMapInfo::terrainRendererData>("terrainRendererData")
                                                              .table);
}  // namespace

LightMapInfo::~LightMapInfo() = default;

void LightMapInfo::SaveLightMap() {
  terrainRendererData.reset();
  // On a list that is already there, emplace discards it and begins an empty one, so saving twice
  // replaces the data and does not append. The list exists afterwards even when no renderer is
  // found.
  rendererData.emplace();
  for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>())
    if (r->lightmapIndex() != -1) rendererData->push_back({r, r->lightmapIndex(), r->lightmapScaleOffset()});
  // Order matters for probes: LoadLightMap turns the ones it restores to Custom, and a save made
  // after that passes over them.
  probeData.emplace();
  for (engine::ReflectionProbe* p : gameObject()->GetComponentsInChildren<engine::ReflectionProbe>())
    if (p->mode == engine::ReflectionProbeMode::Baked) probeData->push_back({p, p->bakedTexture});
}

void LightMapInfo::LoadLightMap() {
  if (!rendererData) return;
  // Each entry carries its own renderer reference, so a destroyed renderer costs only its own
  // entry and the others still match their data.
  for (const LightmapRendererData& d : *rendererData) {
    engine::Renderer* r = d.renderer.Get();
    if (!r) continue;
    r->SetLightmapIndex(d.lightmapIndex);
    r->SetLightmapScaleOffset(d.lightmapScaleOffset);
  }
  if (!probeData) return;
  // A probe that is gone is skipped like a renderer that is gone.
  for (const ReflectionProbeData& d : *probeData) {
    engine::ReflectionProbe* p = d.profe.Get();
    if (!p) continue;
    // The probe has to be in Custom mode for the texture set on the next line to be the one it
    // uses.
    p->mode = engine::ReflectionProbeMode::Custom;
    p->customBakedTexture = d.refTex;
  }
}

void LightMapInfo::Clear() {
  rendererData.reset();
  terrainRendererData.reset();
}
