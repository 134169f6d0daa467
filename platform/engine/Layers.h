// Layers: every scene object is on one layer, 0 to 31; cameras and casts select objects by a mask of
// layer bits. Layer names come from the setting keys::kLayerNames, a comma-separated list of
// "<layer>=<name>"; entries that do not parse are logged and left out.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;

  // The layer of that name, or -1.
  static int NameToLayer(std::string_view name);
  // The layer's name, or "" when it has none (or is out of range).
  static std::string LayerToName(int layer);
  // The mask with the bits of the named layers; unknown names add nothing.
  static int32_t GetMask(const std::vector<std::string>& names);
  // Throws std::out_of_range unless 0 <= layer <= 31.
  static void Check(int layer);
};

}  // namespace engine
