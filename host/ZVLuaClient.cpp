/*
 * Brings the game from engine start to running scripts, in one routine spread over frames. Awake
 * starts StartUp, which compares the packaged version with the stored one, clears and refills the
 * unpacked content through ExtractPackage when they differ, and ends in Init. OnLoadFinished then
 * sets the search folders before it creates the script state and runs the main script. The steps
 * share ver_ and unzipApk_.
 */
#include "host/ZVLuaClient.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "files/ScriptFile.h"
#include "files/ZipTools.h"
#include "host/LuaModule.h"
#include "host/SettingsKeys.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"

namespace host {

namespace fs = std::filesystem;
using engine::Application;
using engine::Log;
using engine::Prefs;

namespace {

constexpr const char* kPackagedFolders = "assets/sdata;assets/config";

// A package laid out as a folder: copies the files under the packaged folders, by the same name rules
// and through the same link-safe target as a zip package's entries. Links in the package are not
// followed. Throws on a failed copy.
void CopyPackageFolder(const fs::path& package, const fs::path& target, const files::UnzipFilter& filter) {
  files::TargetFolder out(target);
  std::vector<char> buf(64 * 1024);
  for (auto it = fs::recursive_directory_iterator(package); it != fs::recursive_directory_iterator(); ++it) {
    const fs::directory_entry& e = *it;
    if (e.is_symlink() || !(e.is_regular_file() || e.is_directory())) continue;
    // Names are made relative to the package with forward slashes, as in a zip, so one folder list
    // fits both layouts: <package>/assets/sdata/Lua/a.lua goes in as "assets/sdata/Lua/a.lua".
    std::string name = files::UnzipEntryName(e.path().lexically_relative(package).generic_string());
    // The slash marks a folder. It also turns an empty folder name into "/", which is why the next
    // line tests for both.
    if (e.is_directory()) name += '/';
    if (name.empty() || name == "/" || !filter.Takes(name)) continue;
    if (e.is_directory()) {
      out.CreateFolder(name);
      continue;
    }
    std::ifstream in(e.path(), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + e.path().string());
    files::TargetFolder::File file = out.NewFile(name);
    while (in) {
      in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
      // The last read usually comes up short and sets the fail state, yet its bytes count. A file
      // of 70000 bytes gives 65536, then 4464, and gcount is what keeps the tail.
      if (in.gcount() > 0) file.Write(buf.data(), static_cast<size_t>(in.gcount()));
    }
    // The loop ends at end of file and on a read error alike; only bad() tells them apart, and it
    // is asked before Commit so that a partly read file is never committed.
    if (in.bad()) throw std::runtime_error("cannot read " + e.path().string());
    file.Commit();
  }
}

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", s);
  return buf;
}

}  // namespace

void ZVLuaClient::Awake() {
  SetInstance(this);
  startup_ = StartRoutine(StartUp().SetName("ZVLuaClient start-up"));
}

engine::Routine ZVLuaClient::StartUp() {
  LuaModule* module = LuaModule::instance;
  if (!module) throw std::logic_error("the script service module must be created before the script client");
  module->InitSocket();

  co_await LuaModule::LoadTextFile(
      Application::packagedContentPath() + "/ver.txt", [this](const std::string& text) { ver_ = text; },
      engine::Settings::Get(keys::kVersionMaxBytes));

  const std::string setup = Prefs::GetString("SETUP_VER", "");
  // The test is for difference, not order: stored "1.3" against packaged "1.2" extracts too. A
  // missing stored version counts as different.
  if (setup.empty() || setup != ver_) {
    if (Prefs::GetInt("DOWNLOAD_FULL", 0) == 1) {
      Prefs::SetString("SETUP_VER", ver_);
      unzipApk_ = false;
    } else {
      unzipApk_ = true;
      Prefs::SetString("CUR_VERSION", ver_);
    }
  }

  // Turns false when a deletion throws. ExtractPackage is then skipped, because its final rename
  // needs the old folder gone, and "SETUP_VER" keeps its old value.
  bool cleaned = true;
  if (unzipApk_) {
    co_await engine::WaitForSeconds{0.1};
    const std::string data = Application::persistentDataPath();
    try {
      LuaModule::DeleteFile(Application::unpackedContentPath(), true);
      // The folder that extraction fills; a failed earlier attempt may have left one behind.
      LuaModule::DeleteFile(data + "/assets", true);
      LuaModule::DeleteFile(data + "/datapak.pak");
      LuaModule::DeleteFile(data + "/remotedata.pak");
    } catch (const std::exception& e) {
      Log::Error(std::string("cannot clean the unpacked content: ") + e.what());
      cleaned = false;
    }
    // Cleared even when cleaning failed, so the next start cannot take the "DOWNLOAD_FULL" branch
    // above and goes through extraction again.
    Prefs::SetInt("DOWNLOAD_FULL", 0);
    Prefs::SetInt("DOWNLOAD_REMOTE", 0);
  }

  if (engine::GameObject* tips = unzipTips.Get()) tips->SetActive(unzipApk_);

  if (unzipApk_) {
    // ExtractPackage runs without yielding and holds up the frame, so this wait gives the engine
    // time to draw the notice first.
    co_await engine::WaitForSeconds{0.1};
    const double start = engine::Time::realtimeSinceStartup();
    Log::Info("开始解压缩!");
    const bool ok = cleaned && ExtractPackage();
    Log::Info("解压缩完毕! " + Seconds(engine::Time::realtimeSinceStartup() - start));
    if (engine::GameObject* tips = unzipTips.Get()) tips->SetActive(false);
    if (ok) {
      Prefs::SetString("SETUP_VER", ver_);
      Prefs::Save();
    } else {
      Log::Error("the packaged scripts were not set up; the next start extracts them again");
    }
  } else if (engine::GameObject* tips = unzipTips.Get()) {
    tips->SetActive(false);
  }

  // Reached after a failed extraction as well; the routine does not stop for it.
  Init();
}

bool ZVLuaClient::ExtractPackage() {
  const std::string package = Application::dataPath();
  const std::string data = Application::persistentDataPath();
  bool extracted = true;
  std::error_code ec;
  // With the error code overload a failed query reads as "not a folder", so such a package goes to
  // the zip branch, which reports its own failure.
  if (fs::is_directory(package, ec)) {
    try {
      CopyPackageFolder(package, data, files::UnzipFilter::FromLists(kPackagedFolders, ""));
    } catch (const std::exception& e) {
      Log::Error(std::string("解压出错:") + e.what());
      extracted = false;
    }
  } else {
    extracted = LuaModule::UnpackUseZipFile(package, data, kPackagedFolders, "");
  }
  // What was extracted is moved into place even after a failure, so this run has the scripts it can get;
  // the failure only keeps the version from being recorded.
  const fs::path staged = data + "/assets";
  if (!fs::is_directory(staged, ec)) {
    Log::Error("the package holds no packaged folders to set up: " + package);
    return false;
  }
  // Entries keep their "assets/" prefix while being extracted, so renaming that folder puts
  // "sdata" and "config" directly under the unpacked-content folder. The target must be absent or
  // empty, which StartUp saw to by deleting it.
  fs::rename(staged, Application::unpackedContentPath(), ec);
  if (ec) {
    Log::Error("cannot move " + staged.string() + " to " + Application::unpackedContentPath() + ": " + ec.message());
    return false;
  }
  return extracted;
}

void ZVLuaClient::OnLoadFinished() {
  const std::string unpacked = Application::unpackedContentPath();
  AddSearchPath(unpacked);
  AddSearchPath(unpacked + "/sdata/Lua");
  StartState();
  StartLooper();
  StartMain();
}

void ZVLuaClient::StartMain() {
  try {
    // The path is relative to the unpacked-content folder, the first search folder, not to its
    // "sdata/Lua". An exception from the script is logged here and does not reach OnLoadFinished.
    state()->DoFile("sdata/LuaMain.lua");
  } catch (const std::exception& e) {
    Log::Exception(e.what());
  }
}

std::optional<std::string> ZVLuaClient::ReadScript(const std::string& path) { return files::ReadScriptFile(path); }

}  // namespace host
