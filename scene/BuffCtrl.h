// A buff display: effect objects shown by a count, either the first n of them or only the n-th.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

class BuffCtrl final : public engine::ScriptComponent {
 public:
  enum class BuffMode : int32_t { Additive = 1, Single = 2 };

  ~BuffCtrl() override;

  BuffMode buffmode = BuffMode::Additive;
  std::vector<engine::Ref<engine::GameObject>> effects;

  // Effect i (from 0) is active exactly when i < num (Additive) or i + 1 == num (Single). An entry that
  // is none (destroyed, or never set) throws std::runtime_error when reached; the entries before it are
  // set already.
  void SetBuffCount(int32_t num);
};
