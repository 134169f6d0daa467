// A field context for records read on their own: no template around them, no catalog behind them.
#pragma once

#include <string_view>

#include "platform/engine/FieldTable.h"

namespace testing_support {

// Records that name other objects or assets find none.
struct NoAssets final : engine::FieldContext {
  engine::GameObject* FindObject(std::string_view) override { return nullptr; }
  engine::Object* FindAsset(std::string_view) override { return nullptr; }
};

}  // namespace testing_support
