// Where the application lives and what it runs on. The paths come from settings (keys::kDataPath,
// kPackagePath, kPackagedFolder and kPlatform in SettingsKeys.h), so the host program and tests choose
// them. Paths are absolute, with "/" separators and no trailing "/".
#pragma once

#include <string>

namespace engine {

class Application {
 public:
  // The writable data folder; the running engine creates it at start.
  static std::string persistentDataPath();
  // The application package (file or folder).
  static std::string dataPath();
  static std::string packagedFolderName();
  // Where the packaged content is read: "<package>/assets" for a package folder, and for a package file
  // "jar:file://<package>!/assets", the form readers of packaged content get on the device.
  static std::string packagedContentPath();
  // persistentDataPath() + "/" + packagedFolderName().
  static std::string unpackedContentPath();
  static std::string platform();
  // A phone or tablet build: the platform is "Android" or "iOS".
  static bool isMobilePlatform();
  // An engine runs and has not quit.
  static bool isPlaying();
  // Asks the running engine to quit (see Engine::Quit); nothing without one.
  static void Quit();
};

}  // namespace engine
