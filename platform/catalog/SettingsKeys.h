// The asset catalog's settings (see platform/engine/Settings.h).
#pragma once

#include "platform/engine/Settings.h"

namespace catalog::keys {

// The catalog's own content folder under the packaged-content path (Catalog::RuntimePath).
inline constexpr engine::TextSetting kFolder{"catalog.folder", "catalog"};
// Fetch time-outs of http(s) ids (platform/engine/Http.h): connecting, and no byte received for that long.
inline constexpr engine::IntSetting kTimeoutMs{"catalog.timeout_ms", 15000, 0};
inline constexpr engine::IntSetting kReadTimeoutMs{"catalog.read_timeout_ms", 15000, 0};

}  // namespace catalog::keys
