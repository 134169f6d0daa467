/*
 * Decides where each catalog resource is read from and wraps the catalog's load calls. Init
 * installs MyCustomTransform, lists the data files inside the application package and starts the
 * catalog; its completion sets s_Initialized, which the synchronous calls check first. The
 * transform turns a resource id into candidate paths, picks one and remembers it in locationMap,
 * which Init and ReloadContentCatalog replace with an empty map. The synchronous calls do not
 * wait: they throw CatalogError unless the operation is already done when the catalog returns it.
 */
#include "content/ZVAssetCatalog.h"

#include <algorithm>
#include <filesystem>

#include "files/ZipTools.h"
#include "platform/engine/Application.h"
#include "platform/engine/Package.h"
#include "platform/engine/Prefs.h"

namespace content {

namespace fs = std::filesystem;
using catalog::Catalog;

namespace {

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  if (from.empty()) return s;  // nothing to look for (a path setting still "")
  size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    // Steps over the inserted text, so a replacement that contains `from` cannot loop: "ab" with
    // "a" to "aa" becomes "aab" and the search goes on at 2.
    pos += to.size();
  }
  return s;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  // The error_code overload makes a failed lookup read as "not there" instead of throwing.
  return fs::is_regular_file(path, ec);
}

// The text of a synchronous call that completed without a result: `prefix` + the key, then the
// operation's failure when it has one.
CatalogError NullResult(const std::string& prefix, const catalog::Key& key, const catalog::Handle& h) {
  std::string msg = prefix + key.text;
  if (h->HasException()) msg += " Exception: " + h->OperationException();
  return CatalogError(msg);
}

}  // namespace

std::string ZVAssetCatalog::BuildPath() { return ContentSubFolder() + "/" + GetPlatform(); }

std::string ZVAssetCatalog::RuntimePath() {
  return engine::Application::packagedContentPath() + "/" + ContentSubFolder() + "/" + GetPlatform();
}

std::string ZVAssetCatalog::RemoteBuildPath() { return remoteKey + "/" + GetPlatform() + "/" + remoteKey; }

std::string ZVAssetCatalog::RemoteLoadPathtNotStreaming() {
  return ReplaceAll(remoteDataPath, engine::Application::packagedFolderName() + "/", "");
}

std::string ZVAssetCatalog::GetCDNRootPath() {
  std::string s = ReplaceAll(remoteDataPath, "/" + engine::Application::packagedFolderName() + "/", "");
  size_t slash = s.rfind('/');
  // Keeps everything up to and including the last slash: "a/b/c" gives "a/b/", and a path without
  // a slash gives "".
  return slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
}

std::string ZVAssetCatalog::GetPlatform() {
  std::string p = Catalog::PlatformFolder();
  // The unsigned char parameter matters: std::tolower is undefined for negative char values.
  std::transform(p.begin(), p.end(), p.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return p;
}

void ZVAssetCatalog::Init() {
  if (s_Initialized) return;
  locationMap.emplace();
  // The transform, the package list it consults and the settings path are all in place before
  // InitializeAsync starts. If listing the package throws, initialization is not started and
  // s_Initialized stays false.
  Catalog::SetInternalIdTransform(&MyCustomTransform);
  InitAndroidSteamingDataCatalog();
  engine::Prefs::SetString(Catalog::kRuntimeDataPathKey, RuntimePath() + "/settings.json");
  Catalog::InitializeAsync()->OnCompleted([](const catalog::Handle&) { s_Initialized = true; });
}

void ZVAssetCatalog::InitAndroidSteamingDataCatalog() {
  m_dataFileList.emplace();
  const std::string package = engine::Application::dataPath();
  const std::string packaged = engine::Application::packagedContentPath();
  std::vector<std::string> entries;
  try {
    entries = engine::Package(package).List();
  } catch (const engine::PackageError& e) {
    throw CatalogError("cannot open the application package " + package + ": " + e.why());
  }
  for (const std::string& raw : entries) {
    std::string name = files::NormalizeEntryName(raw);
    // Dropping the 7 characters of "assets/" turns "assets/data/x" into "data/x" under the
    // packaged content path, the form CheckDataExit compares with.
    if (name.starts_with("assets/data")) m_dataFileList->push_back(packaged + "/" + name.substr(7));
  }
  engine::Log::Info("遍历apk包asset完成 " + std::to_string(m_dataFileList->size()));
}

catalog::Handle ZVAssetCatalog::ReloadContentCatalog() {
  Catalog::ClearResourceLocators();
  // Forgets earlier choices, so files that have appeared on disk since then are considered when
  // ids are next resolved.
  locationMap.emplace();
  return Catalog::LoadContentCatalogAsync(Catalog::RuntimePath() + "/catalog.bundle");
}

// True for a regular file on disk or an exact match in the package list. The list search is linear
// and the comparison is on the full string, so separators and case must agree; before the list is
// built only the disk counts.
bool ZVAssetCatalog::CheckDataExit(const std::string& path) {
  if (FileExists(path)) return true;
  return m_dataFileList && std::find(m_dataFileList->begin(), m_dataFileList->end(), path) != m_dataFileList->end();
}

bool ZVAssetCatalog::CatalogResourceExists(const catalog::Key& key) {
  for (const auto& locator : Catalog::ResourceLocators())
    if (locator->Locate(key, catalog::kObjectType, nullptr)) return true;
  return false;
}

// Matches by prefix, in locator order; a key held by two locators appears twice.
std::vector<std::string> ZVAssetCatalog::GetCatalogResourceList(const std::string& group) {
  std::vector<std::string> out;
  for (const auto& locator : Catalog::ResourceLocators())
    for (const std::string& key : locator->Keys())
      if (key.starts_with(group)) out.push_back(key);
  return out;
}

std::shared_ptr<KeysTask> ZVAssetCatalog::GetKeysByLabel(const std::string& label) {
  auto task = std::make_shared<KeysTask>();
  catalog::Handle h = Catalog::LoadResourceLocationsAsync(catalog::Key::Text(label), catalog::kAnyType);
  // The callback holds its own reference to the task, so the task lives until completion even if
  // the caller drops it.
  h->OnCompleted([task](const catalog::Handle& op) {
    if (op->Status() != catalog::OperationStatus::Succeeded) {
      task->SetException(op->OperationException());
    } else {
      std::vector<std::string> keys;
      // The keys are copied out before the release below, so the task's result does not depend on
      // the operation.
      for (const auto& loc : op->Locations()) keys.push_back(loc->primaryKey);
      task->SetResult(std::move(keys));
    }
    Catalog::Release(op);
  });
  return task;
}

void ZVAssetCatalog::ThrowIfNotReady() {
  if (!s_Initialized) throw CatalogError("Whoa there friend!  We haven't init'd yet!");
}

std::string ZVAssetCatalog::ResultText(const engine::Object* obj) {
  if (!obj) return "";
  std::string type = Catalog::AssetType(obj);
  return type.empty() ? obj->GetName() : obj->GetName() + " (" + type + ")";
}

engine::Object* ZVAssetCatalog::LoadAssetSync(const catalog::Key& key) {
  ThrowIfNotReady();
  catalog::Handle h = Catalog::LoadAssetAsync(key, catalog::kObjectType);
  if (!h->IsDone()) throw CatalogError("Sync LoadAsset failed to load in a sync way! " + key.text);
  // Completion alone is not success: a finished operation without an object ends in the exception
  // below, with the operation's own failure appended when there is one.
  if (engine::Object* r = h->Result()) return r;
  throw NullResult("Sync LoadAsset has null result ", key, h);
}

catalog::Handle ZVAssetCatalog::LoadAsset(const catalog::Key& key, const catalog::Key& label) {
  ThrowIfNotReady();
  // Intersection asks for assets that match both the key and the label, so an empty result list is
  // treated as a failure below.
  catalog::Handle h = Catalog::LoadAssetsAsync({key, label}, Catalog::MergeMode::Intersection, catalog::kObjectType);
  if (!h->IsDone()) throw CatalogError("Sync LoadAsset failed to load in a sync way! " + key.text);
  if (h->Status() != catalog::OperationStatus::Succeeded || h->Results().empty())
    throw NullResult("Sync LoadAsset has null result ", key, h);
  return h;
}

catalog::Handle ZVAssetCatalog::LoadAssetSync(const catalog::Key& key, const catalog::Key& label) {
  return LoadAsset(key, label);
}

engine::GameObject* ZVAssetCatalog::Instantiate(const catalog::Key& key, engine::Transform* parent,
                                                bool instantiateInWorldSpace) {
  ThrowIfNotReady();
  catalog::Handle h = Catalog::InstantiateAsync(key, parent, instantiateInWorldSpace, true);
  if (!h->IsDone()) throw CatalogError("Sync Instantiate failed to finish! " + key.text);
  // A result that is not a GameObject fails the cast and is reported like a null one.
  if (auto* go = dynamic_cast<engine::GameObject*>(h->Result())) return go;
  throw NullResult("Sync Instantiate has null result ", key, h);
}

catalog::Handle ZVAssetCatalog::LoadAssetAsync(const std::string& key) {
  return Catalog::LoadAssetAsync(catalog::Key::Text(key), catalog::kObjectType);
}

void ZVAssetCatalog::Release(engine::Object* obj) { Catalog::Release(obj); }

// Maps a resource id to the path or URL to load. The choice is cached per id, so a file that
// appears later is not noticed until the map is replaced. The map is created here too, as the
// transform may run without one.
std::string ZVAssetCatalog::MyCustomTransform(const catalog::ResourceLocation& location) {
  const std::string& id = location.internalId;
  if (!locationMap) locationMap.emplace();
  if (auto it = locationMap->find(id); it != locationMap->end()) return it->second;

  const std::string p0 = ReplaceAll(id, "\\", "/");
  const bool remote = p0.starts_with("http");
  // Remote and local ids are both rebased onto RuntimePath(), so one set of candidates serves
  // both. If that is "/p/data/android", with "/p" packaged and "/u" unpacked, a file x under
  // either base gives packaged "/p/data/android/x", unpacked "/u/data/android/x" and downloaded
  // "/u/remotedata/android/x".
  const std::string packaged = ReplaceAll(p0, remote ? remoteDataPath : Catalog::RuntimePath(), RuntimePath());
  const std::string unpacked =
      ReplaceAll(packaged, engine::Application::packagedContentPath(), engine::Application::unpackedContentPath());
  const std::string downloaded = ReplaceAll(unpacked, "/data/" + GetPlatform(), "/remotedata/" + GetPlatform());

  // The order is the rule: an unpacked file overrides the packaged one, and both come before a
  // downloaded copy or the network. A local id found nowhere still yields its packaged path, so
  // only remote ids can reach the last three cases.
  std::string chosen;
  if (FileExists(unpacked))
    chosen = unpacked;
  else if (CheckDataExit(packaged))
    chosen = packaged;
  else if (!remote)
    chosen = packaged;
  else if (FileExists(downloaded))
    chosen = downloaded;
  else if (!remoteDataArgs.empty())
    chosen = p0 + "?" + remoteDataArgs;
  else
    chosen = p0;
  locationMap->emplace(id, chosen);
  return chosen;
}

}  // namespace content
