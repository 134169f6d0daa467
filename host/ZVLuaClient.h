// The component through which the engine enters the game's own logic. At creation it runs the start-up
// routine over frames:
//   1. the service module (which must already exist) sets up the socket client;
//   2. the packaged "ver.txt" is loaded (a failed load leaves the version empty); a version file longer
//      than the setting keys::kVersionMaxBytes (host/SettingsKeys.h) fails to load, found before more of
//      it is read;
//   3. when "SETUP_VER" is missing or differs: with "DOWNLOAD_FULL" 1 only "SETUP_VER" is updated;
//      otherwise the packaged folders are extracted and "CUR_VERSION" is set to the packaged version;
//   4. extraction: the unpacked-content folder and the downloaded "datapak.pak" / "remotedata.pak" are
//      deleted, both download flags set to 0, "assets/sdata" and "assets/config" of the application
//      package (a zip file or a folder) extracted into the data folder and its "assets" folder moved to
//      the unpacked-content folder;
//   5. the script state is made, with the search folders unpacked-content folder and its "sdata/Lua", and
//      "sdata/LuaMain.lua" runs.
// "SETUP_VER" records an extracted version only once the extraction and the move succeeded, so a failed
// or interrupted one is retried at the next start. Scripts are read through the codec (files/ScriptFile.h).
#pragma once

#include <optional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/script/Client.h"

namespace host {

class ZVLuaClient : public script::Client {
 public:
  // A notice shown while the packaged folders are extracted; set by the scene.
  engine::Ref<engine::GameObject> unzipTips;

  void Awake() override;

  void DataReport() {}
  void LoadLuaAndConfigAsset() {}

  // The start-up routine has ended (the script state exists unless it failed).
  bool startupDone() const { return startup_.IsDone(); }

 protected:
  void OnLoadFinished() override;
  void StartMain() override;
  std::optional<std::string> ReadScript(const std::string& path) override;

 private:
  engine::Routine StartUp();
  // Extracts the packaged folders and moves what was extracted into place; false (logged) when either
  // step failed.
  bool ExtractPackage();

  // The start-up routine's state: the packaged version, and whether to extract.
  std::string ver_;
  bool unzipApk_ = false;
  engine::Routine startup_;
};

}  // namespace host
