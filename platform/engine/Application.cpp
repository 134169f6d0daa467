/*
 * Answers path and platform queries from Settings and builds the content paths on top of the two
 * absolute base paths. Play state and quitting go to the current engine, if there is one.
 */
#include "platform/engine/Application.h"

#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/engine/SettingsKeys.h"

namespace engine {

namespace {

std::string AbsolutePath(const TextSetting& setting) {
  std::filesystem::path p = Settings::Get(setting);
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(p, ec);
  // If absolute() fails, the path stays as configured instead of throwing. Normalizing keeps a
  // trailing slash: "/srv/x/../data/" becomes "/srv/data/", which the loop cuts to "/srv/data",
  // while a lone "/" stays.
  std::string s = (ec ? p : abs).lexically_normal().generic_string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

std::string Application::persistentDataPath() { return AbsolutePath(keys::kDataPath); }

std::string Application::dataPath() { return AbsolutePath(keys::kPackagePath); }

std::string Application::packagedFolderName() {
  return Settings::Get(keys::kPackagedFolder);
}

std::string Application::packagedContentPath() {
  std::string package = dataPath();
  std::error_code ec;
  // With the error_code overload a package that is missing or can't be examined doesn't throw; it
  // is treated as a folder.
  if (std::filesystem::is_regular_file(package, ec)) return "jar:file://" + package + "!/assets";
  return package + "/assets";
}

std::string Application::unpackedContentPath() { return persistentDataPath() + "/" + packagedFolderName(); }

std::string Application::platform() { return Settings::Get(keys::kPlatform); }

bool Application::isMobilePlatform() {
  const std::string p = platform();
  return p == "Android" || p == "iOS";
}

bool Application::isPlaying() {
  Engine* e = Engine::Current();
  return e && e->isRunning();
}

void Application::Quit() {
  if (Engine* e = Engine::Current()) e->Quit();
}

}  // namespace engine
