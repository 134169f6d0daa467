// The timeline layer's settings (see platform/engine/Settings.h).
#pragma once

#include "platform/engine/Settings.h"

namespace timeline::keys {

// How deep groups of tracks may nest in a timeline record; deeper records are refused rather than read
// by deep recursion (so the bound stays well inside the main thread's stack).
inline constexpr engine::IntSetting kMaxTrackDepth{"timeline.max_track_depth", 32, 1, 256};

}  // namespace timeline::keys
