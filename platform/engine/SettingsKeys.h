// The engine's settings (see Settings.h): where the application lives, frames, screen, layers, and the
// HTTP set-up that every client shares.
#pragma once

#include "platform/engine/Settings.h"

namespace engine::keys {

// The writable data folder, relative to the working folder unless absolute (Application.h).
inline constexpr TextSetting kDataPath{"engine.data_path", "data"};
// The application package: a zip file laid out as on the device (entries under "assets/"), or a folder
// laid out the same way.
inline constexpr TextSetting kPackagePath{"engine.package_path", "package"};
// Name of the packaged-content folder; the unpacked-content folder is the data folder's sub-folder of
// that name.
inline constexpr TextSetting kPackagedFolder{"engine.packaged_folder", "StreamingContent"};
inline constexpr TextSetting kPlatform{"engine.platform", "Android"};
// The device's operating-system description (empty: none known).
inline constexpr TextSetting kOperatingSystem{"engine.operating_system", ""};
// The stored preferences' file in the data folder (Prefs.h).
inline constexpr TextSetting kPrefsFile{"engine.prefs_file", "prefs.dat"};

// The cap on a frame's unscaled time when frames follow the real clock (Engine::RunFrame); a negative
// value counts as 0.
inline constexpr IntSetting kMaxFrameMs{"engine.max_frame_ms", 333, 0};
// The screen size until Screen::SetResolution chooses one.
inline constexpr IntSetting kScreenWidth{"engine.screen_width", 1920, 1, 1 << 16};
inline constexpr IntSetting kScreenHeight{"engine.screen_height", 1080, 1, 1 << 16};
// Layer names: a comma-separated list of "<layer>=<name>" (Layers.h).
inline constexpr TextSetting kLayerNames{"engine.layer_names", "0=Default,8=Ground"};

// The web request's time-outs (WebRequest.h), besides its own SetTimeout: connecting (0: libcurl's own
// limit), and no byte received for that long, counted from the last byte (0: none).
inline constexpr IntSetting kWebTimeoutMs{"engine.web_timeout_ms", 0, 0};
inline constexpr IntSetting kWebReadTimeoutMs{"engine.web_read_timeout_ms", 15000, 0};
// Redirects followed within one request, by every HTTP client (Http.h).
inline constexpr IntSetting kHttpMaxRedirects{"engine.http_max_redirects", 20, 0};

}  // namespace engine::keys
