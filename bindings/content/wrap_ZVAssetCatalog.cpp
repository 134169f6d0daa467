#include "bindings/Bindings.h"
#include "bindings/catalog/KeyConv.h"
#include "content/ZVAssetCatalog.h"
#include "platform/script/Binding.h"

namespace bindings {

using content::ZVAssetCatalog;

namespace {
// Script overloads: a missing parent is none, a missing flag false.
engine::GameObject* instantiate1(const catalog::Key& key) { return ZVAssetCatalog::Instantiate(key, nullptr, false); }
engine::GameObject* instantiate2(const catalog::Key& key, engine::Transform* parent) {
  return ZVAssetCatalog::Instantiate(key, parent, false);
}
engine::GameObject* instantiate3(const catalog::Key& key, engine::Transform* parent, bool worldSpace) {
  return ZVAssetCatalog::Instantiate(key, parent, worldSpace);
}
engine::Object* loadAssetSync(const catalog::Key& key) { return ZVAssetCatalog::LoadAssetSync(key); }
}  // namespace

void RegisterZVAssetCatalog(script::State& s) {
  script::Library<ZVAssetCatalog>(s, "", "ZVAssetCatalog")
      .Func<&ZVAssetCatalog::Init>("Init")
      .Func<&ZVAssetCatalog::ReloadContentCatalog>("ReloadContentCatalog")
      .Func<&ZVAssetCatalog::CheckDataExit>("CheckDataExit")
      .Func<&ZVAssetCatalog::GetPlatform>("GetPlatform")
      .Func<&ZVAssetCatalog::CatalogResourceExists>("CatalogResourceExists")
      .Func<&ZVAssetCatalog::GetCatalogResourceList>("GetCatalogResourceList")
      .Func<&ZVAssetCatalog::GetKeysByLabel>("GetKeysByLabel")
      .Func<&loadAssetSync>("LoadAssetSync")
      .Func<&instantiate1, &instantiate2, &instantiate3>("Instantiate")
      .Func<&ZVAssetCatalog::LoadAssetAsync>("LoadAssetAsync")
      .Func<&ZVAssetCatalog::Release>("Release")
      .StaticField<&ZVAssetCatalog::remoteDataPath>("remoteDataPath")
      .StaticField<&ZVAssetCatalog::remoteDataArgs>("remoteDataArgs")
      .StaticField<&ZVAssetCatalog::remoteKey>("remoteKey")
      .StaticProp<&ZVAssetCatalog::Ready>("Ready")
      .StaticProp<&ZVAssetCatalog::ContentSubFolder>("ContentSubFolder")
      .StaticProp<&ZVAssetCatalog::BuildPath>("BuildPath")
      .StaticProp<&ZVAssetCatalog::RuntimePath>("RuntimePath")
      .StaticProp<&ZVAssetCatalog::RemoteBuildPath>("RemoteBuildPath")
      .StaticProp<&ZVAssetCatalog::RemoteLoadPath>("RemoteLoadPath")
      .StaticProp<&ZVAssetCatalog::RemoteLoadPathtNotStreaming>("RemoteLoadPathtNotStreaming")
      .StaticProp<&ZVAssetCatalog::GetCDNRootPath>("GetCDNRootPath");
}

}  // namespace bindings
