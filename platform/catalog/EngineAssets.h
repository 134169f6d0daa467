// The catalog's factories for the engine's own asset types (records in FORMAT.md): Texture2D, Material,
// Mesh, AnimationClip, SkeletonDataAsset and TimelineAsset (TIMELINE.md). Internal to the catalog.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/catalog/Assets.h"

namespace catalog {

std::vector<std::pair<std::string, AssetFactory>> EngineAssetTypes();

}  // namespace catalog
