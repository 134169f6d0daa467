// Lays the children of its object out in a grid: rows of `colum` children along x, the rows stacked
// along z, `posDelta` apart. Authoring tools and scene data trigger it. Main thread only.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace Mirvak::Game {

class CellPos final : public engine::ScriptComponent {
 public:
  ~CellPos() override;

  float posDelta = 2;
  int32_t colum = 5;

  // Child i (in child order) goes to local (posDelta * (i mod colum), 0, posDelta * (i div colum)). With
  // colum below 1 there is no grid: an error is logged and nothing moves.
  void Resize();
};

}  // namespace Mirvak::Game
