// The downloads' settings (see platform/engine/Settings.h).
#pragma once

#include "platform/engine/Settings.h"

namespace content::keys {

// Time-outs of both downloads (platform/engine/Http.h): connecting, and no byte received for that long,
// counted from the last byte.
inline constexpr engine::IntSetting kTimeoutMs{"download.timeout_ms", 15000, 0};
inline constexpr engine::IntSetting kReadTimeoutMs{"download.read_timeout_ms", 15000, 0};
// The size of the pieces a download session reads, each written and flushed before the next.
inline constexpr engine::IntSetting kReadBytes{"download.read_bytes", 16384, 1024, 524288};

}  // namespace content::keys
