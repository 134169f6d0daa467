// The file helpers' settings (see platform/engine/Settings.h).
#pragma once

#include "platform/engine/Settings.h"

namespace files::keys {

// The codec key of stored scripts and configuration (CodecText.h): exactly 8 ASCII characters, no
// default; content decodes only with the key it was encoded with. Its bare name predates the prefixes.
inline constexpr engine::SecretSetting kCodecKey{"codec_key"};

}  // namespace files::keys
