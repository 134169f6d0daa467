/*
 * Hands one cull distance per layer to a camera found at or below its object. The call is made
 * once, in Start, so a camera added later gets no distances from here.
 */
#include "scene/LayerCull.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"
#include "platform/render/Camera.h"

namespace {

const engine::DeclareKind<LayerCull> kKind("LayerCull", engine::Fields<LayerCull>()
                                                            .Add<&engine::Behaviour::SetEnabled>("enabled")
                                                            .Add<&LayerCull::layerDis>("layerDis")
                                                            .table);

}  // namespace

LayerCull::~LayerCull() = default;

void LayerCull::Start() {
  if (auto* cam = GetComponentInChildren<engine::Camera>()) cam->SetLayerCullDistances(layerDis);
}
