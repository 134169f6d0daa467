// The script host's settings (see platform/engine/Settings.h), the host program's among them.
#pragma once

#include <cstdint>

#include "platform/engine/Settings.h"

namespace host::keys {

// Frames per second of the host program (app/zvhost.cpp).
inline constexpr engine::IntSetting kFrameRate{"host.frame_rate", 30, 1};
// The bytes that network events may hold while they wait for the scripts (LuaModule.h).
inline constexpr engine::IntSetting kNetQueueBytes{"host.net_queue_bytes", int64_t{64} << 20, 1};
// The longest text LuaModule.LoadTextFile loads by default (0: no bound).
inline constexpr engine::IntSetting kTextMaxBytes{"host.text_max_bytes", int64_t{64} << 20, 0};
// The longest version file the start-up reads (ZVLuaClient.h).
inline constexpr engine::IntSetting kVersionMaxBytes{"host.version_max_bytes", 4096, 1};

}  // namespace host::keys
