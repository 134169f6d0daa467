// The render stand-in's settings (see platform/engine/Settings.h).
#pragma once

#include "platform/engine/Settings.h"

namespace engine::keys {

// How many of the latest camera renders, blits and clears are kept as records, each (Graphics.h).
inline constexpr IntSetting kRecordsKept{"render.records_kept", 64, 1, 1 << 20};

}  // namespace engine::keys
