// The engine's asset catalog: content catalogs map keys (addresses, labels, guids) to locations; assets
// live in bundles; loads, instantiations and releases go by key, by object or by handle, with reference
// counts. The file formats are described in FORMAT.md beside this header.
//
//   InitializeAsync reads the settings file named by the stored preference kRuntimeDataPathKey (default:
//   RuntimePath() + "/settings.json") and loads the content catalogs it lists.
//
// Every internal id (settings file, catalogs, bundles, assets) passes through the installed internal-id
// transform before it is read. What a transformed id may be:
//   a plain path                       read from disk
//   file://<path>                      read from disk
//   jar:file://<package>!/<entry>      an entry of the application package, both parts as they stand
//                                      (platform/engine/Package.h)
//   http://... or https://...          fetched on a worker thread (platform/engine/Http.h: TLS peers
//                                      verified); completes on the main thread at the start of a later frame
// Fetch time-outs are the settings keys::kTimeoutMs and kReadTimeoutMs (SettingsKeys.h).
// Local content is read within the call, so its operations are done when the call returns.
//
// Reference counts: a load holds its asset and the asset's bundles; releasing the load's handle (or the
// asset, by object) gives them back, and an asset or bundle that nothing holds is unloaded (asset objects
// are destroyed). An instance holds the template it was made from until ReleaseInstance destroys it.
// Main thread only, apart from the internal fetch workers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/catalog/Assets.h"
#include "platform/catalog/Location.h"
#include "platform/catalog/Operation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace catalog {

class Catalog {
 public:
  // Stored preference holding the settings file's location (set before InitializeAsync).
  static constexpr std::string_view kRuntimeDataPathKey = "catalog.runtime_data_path";

  // The catalog's own content folder: the packaged-content path + "/" + the setting keys::kFolder.
  // "{RuntimePath}" in catalog ids expands to it.
  static std::string RuntimePath();
  // The build platform's sub-folder name as the catalog spells it (the engine's platform name).
  static std::string PlatformFolder();

  using InternalIdTransform = std::function<std::string(const ResourceLocation&)>;
  // An empty transform reads every internal id as it is.
  static void SetInternalIdTransform(InternalIdTransform transform);
  static std::string TransformInternalId(const ResourceLocation& location);

  // "{name}" in catalog ids expands to value() when the catalog is loaded; "{RuntimePath}" is built in.
  // Unknown names stay as written.
  static void SetPlaceholder(std::string name, std::function<std::string()> value);
  static std::string ExpandPlaceholders(std::string_view id);

  // Reads the settings and loads their catalogs. A call while one runs, or after it ended, returns the
  // same operation.
  static Handle InitializeAsync();
  static bool IsInitialized();

  // Loads a content catalog and adds its locator; the handle's Locator() is the result.
  static Handle LoadContentCatalogAsync(const std::string& path);
  static const std::vector<std::shared_ptr<ResourceLocator>>& ResourceLocators();
  static void AddResourceLocator(std::shared_ptr<ResourceLocator> locator);
  static void ClearResourceLocators();

  // Every location of `key` in every locator, in locator order; done at once.
  static Handle LoadResourceLocationsAsync(const Key& key, std::string_view typeFilter = kAnyType);
  // The first location of `key` (first locator that has it) that passes the filter. Fails with an
  // invalid-key text when there is none.
  static Handle LoadAssetAsync(const Key& key, std::string_view typeFilter = kObjectType);
  enum class MergeMode { Union, Intersection };
  // Every asset located by the keys, merged; Results() in location order.
  static Handle LoadAssetsAsync(const std::vector<Key>& keys, MergeMode mode,
                                std::string_view typeFilter = kObjectType);
  // Loads the template of `key` and makes an instance under `parent` (null: scene roots). A parent
  // destroyed before the template arrives fails the operation. With `trackHandle`, ReleaseInstance and
  // Release(object) know the instance.
  static Handle InstantiateAsync(const Key& key, engine::Transform* parent, bool worldSpace, bool trackHandle = true);

  // Gives back the newest load whose result is `obj` (for a tracked instance: ReleaseInstance). An object
  // the catalog did not hand out is logged and left alone.
  static void Release(engine::Object* obj);
  static void Release(const Handle& handle);
  // Destroys a tracked instance and releases what it holds; false when `go` is not one.
  static bool ReleaseInstance(engine::GameObject* go);

  // Asset and component types (see FORMAT.md). Built in: TextAsset, AudioClip, Prefab and the engine's
  // Texture2D, Material, Mesh, AnimationClip, SkeletonDataAsset and TimelineAsset; an asset type without
  // a factory loads as a plain Asset carrying its record. Component types registered here take precedence
  // over the component kinds (engine::ComponentKinds) of the same name; the kinds read their fields by
  // FIELDS.md.
  static void RegisterAssetType(std::string type, AssetFactory factory);
  static void RegisterComponentType(std::string type, ComponentFactory factory);
  static const ComponentFactory* FindComponentType(const std::string& type);
  // The catalog type of a loaded asset ("Texture2D"); "" for anything else.
  static std::string AssetType(const engine::Object* obj);

  // Unloads every bundle and asset, forgets locators, transform, placeholders and the initialization,
  // and waits for running fetches (which are cancelled). Registered types stay.
  static void Reset();

  // What is loaded now; for tests and diagnostics.
  static size_t LoadedBundleCount();
  static size_t LoadedAssetCount();
};

}  // namespace catalog
