#include "platform/engine/Application.h"

#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/engine/Settings.h"

namespace engine {

namespace {

std::string AbsolutePath(std::string_view key, std::string_view fallback) {
  std::filesystem::path p = Settings::GetString(key, fallback);
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(p, ec);
  std::string s = (ec ? p : abs).lexically_normal().generic_string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

std::string Application::persistentDataPath() { return AbsolutePath("engine.data_path", "data"); }

std::string Application::dataPath() { return AbsolutePath("engine.package_path", "package"); }

std::string Application::packagedFolderName() {
  return Settings::GetString("engine.packaged_folder", "StreamingContent");
}

std::string Application::packagedContentPath() {
  std::string package = dataPath();
  std::error_code ec;
  if (std::filesystem::is_regular_file(package, ec)) return "jar:file://" + package + "!/assets";
  return package + "/assets";
}

std::string Application::unpackedContentPath() { return persistentDataPath() + "/" + packagedFolderName(); }

std::string Application::platform() { return Settings::GetString("engine.platform", "Android"); }

bool Application::isPlaying() {
  Engine* e = Engine::Current();
  return e && e->isRunning();
}

void Application::Quit() {
  if (Engine* e = Engine::Current()) e->Quit();
}

}  // namespace engine
