// The SDK bridge's settings (see platform/engine/Settings.h).
#pragma once

#include "platform/engine/Settings.h"
#include "platform/jni/Bridge.h"

namespace sdk::keys {

// The signing key of the game's build (EngineModule::MD5KEY); empty when it is not set. Nothing in the
// library signs with it.
inline constexpr engine::TextSetting kMd5Key{"sdk.md5_key", ""};
// The Java class whose static "currentActivity" the device services use.
inline constexpr engine::TextSetting kJavaPlayerClass{"sdk.java_player_class", jni::kPlayerClass};

}  // namespace sdk::keys
