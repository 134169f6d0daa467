// Gives the first camera on its object or its descendants a cull distance per layer, once, at start (0:
// the layer has no limit of its own). Scene data sets the distances. Main thread only.
#pragma once

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Layers.h"

class LayerCull : public engine::ScriptComponent {
 public:
  ~LayerCull() override;

  std::array<float, engine::LayerMask::kLayerCount> layerDis{};

  void Start() override;
};
