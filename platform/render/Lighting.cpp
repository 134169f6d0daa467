/*
 * Registers the light and reflection probe kinds with their named fields, and holds the render
 * settings and the lightmap settings, each as one object shared by the whole program.
 */
#include "platform/render/Lighting.h"

#include "platform/engine/ComponentKinds.h"

namespace engine {

namespace {
const DeclareKind<Light> kLightKind("Light",
                                    Fields<Light>().Add<&Behaviour::SetEnabled>("enabled").Add<&Light::type>("type").table);
const DeclareKind<ReflectionProbe> kProbeKind("ReflectionProbe",
                                              Fields<ReflectionProbe>()
                                                  .Add<&Behaviour::SetEnabled>("enabled")
                                                  .Add<&ReflectionProbe::mode>("mode")
                                                  .Add<&ReflectionProbe::bakedTexture>("bakedTexture")
                                                  .Add<&ReflectionProbe::customBakedTexture>("customBakedTexture")
                                                  .table);
}  // namespace

// Made on the first call and returned by reference, so later callers see a change made through it;
// a caller that copies the result changes only its copy.
RenderSettings& RenderSettings::Current() {
  static RenderSettings settings;
  return settings;
}

LightmapSettings& LightmapSettings::Current() {
  static LightmapSettings settings;
  return settings;
}

Light::~Light() = default;
ReflectionProbe::~ReflectionProbe() = default;

}  // namespace engine
