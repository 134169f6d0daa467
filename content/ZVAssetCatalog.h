// The game's front over the engine's asset catalog: where each bundle and catalog file is read from (the
// copy unpacked into the data folder, the copy in the application package, a downloaded copy, or the
// remote server), synchronous load and instantiate calls, an asynchronous load, release by object, and
// key and label queries. Main thread only.
//
// Terms: the packaged-content folder is engine::Application::packagedContentPath(); the unpacked-content
// folder is unpackedContentPath(); the platform folder is GetPlatform().
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/catalog/Catalog.h"
#include "platform/catalog/Task.h"
#include "platform/engine/Log.h"

namespace content {

// What the synchronous calls throw (the texts are the system's own; scripts match them).
class CatalogError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using KeysTask = catalog::Task<std::vector<std::string>>;

class ZVAssetCatalog {
 public:
  static inline bool s_Initialized = false;
  static inline std::string remoteDataPath;
  static inline std::string remoteDataArgs;
  static inline std::string remoteKey = "remotedata";
  // Internal id -> resolved path or URL; none until Init.
  static inline std::optional<std::unordered_map<std::string, std::string>> locationMap;
  // The package's entries under "assets/data", as the packaged copy is addressed; none until Init.
  static inline std::optional<std::vector<std::string>> m_dataFileList;

  static std::string ContentSubFolder() { return "data"; }
  static std::string BuildPath();
  static std::string RuntimePath();
  static std::string RemoteBuildPath();
  static std::string RemoteLoadPath() { return remoteDataPath; }
  static std::string RemoteLoadPathtNotStreaming();
  static std::string GetCDNRootPath();
  static bool Ready() { return s_Initialized; }

  // Installs the path transform, lists the package, points the catalog at RuntimePath()/settings.json and
  // starts its initialisation; Ready() turns true when that completes (at once for local content). Does
  // nothing once ready. Throws when the application package cannot be opened.
  static void Init();
  // Forgets every locator and resolved location and loads the content catalog again.
  static catalog::Handle ReloadContentCatalog();
  static bool CheckDataExit(const std::string& path);
  static std::string GetPlatform();
  static bool CatalogResourceExists(const catalog::Key& key);
  static std::vector<std::string> GetCatalogResourceList(const std::string& group);
  static std::shared_ptr<KeysTask> GetKeysByLabel(const std::string& label);

  // The synchronous load: the asset (none when the key has none) once the load completed within the call.
  template <class T>
  static T* LoadAsset(const catalog::Key& key);
  // As LoadAsset for any asset, but a load without a result throws.
  static engine::Object* LoadAssetSync(const catalog::Key& key);
  // Every asset matching both key and label; complete and non-empty at once, else throws.
  static catalog::Handle LoadAsset(const catalog::Key& key, const catalog::Key& label);
  static catalog::Handle LoadAssetSync(const catalog::Key& key, const catalog::Key& label);
  static engine::GameObject* Instantiate(const catalog::Key& key, engine::Transform* parent,
                                         bool instantiateInWorldSpace);
  static catalog::Handle LoadAssetAsync(const std::string& key);
  static void Release(engine::Object* obj);

  // The catalog's internal-id transform (installed by Init).
  static std::string MyCustomTransform(const catalog::ResourceLocation& location);

 private:
  static void InitAndroidSteamingDataCatalog();
  static void ThrowIfNotReady();
  static std::string ResultText(const engine::Object* obj);
};

namespace detail {
template <class T>
constexpr std::string_view AssetTypeOf() {
  if constexpr (requires { T::kType; })
    return T::kType;
  else
    return catalog::kObjectType;
}
}  // namespace detail

template <class T>
T* ZVAssetCatalog::LoadAsset(const catalog::Key& key) {
  ThrowIfNotReady();
  catalog::Handle h = catalog::Catalog::LoadAssetAsync(key, detail::AssetTypeOf<T>());
  if (!h->IsDone()) throw CatalogError("Sync LoadAsset failed to load in a sync way! " + key.text);
  T* result = dynamic_cast<T*>(h->Result());
  engine::Log::Info("sync load suc " + key.text + " " + ResultText(result));
  return result;
}

}  // namespace content
