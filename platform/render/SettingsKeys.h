// The render stand-in's settings (see platform/engine/Settings.h).
#pragma once

#include "platform/engine/Settings.h"

namespace engine::keys {

// How many of the latest camera renders, blits and clears are kept as records, each (Graphics.h).
inline constexpr IntSetting kRecordsKept{"render.records_kept", 64, 1, 1 << 20};
// 1: a camera's render runs the image callbacks of its object's post-processing components (Camera.h);
// 0, the default, as the game's render pipeline makes no such calls.
inline constexpr IntSetting kImageCallbacks{"render.image_callbacks", 0, 0, 1};

}  // namespace engine::keys
