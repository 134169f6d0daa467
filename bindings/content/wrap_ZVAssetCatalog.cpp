#include "bindings/Bindings.h"
#include "bindings/catalog/KeyConv.h"
#include "content/ZVAssetCatalog.h"
#include "platform/script/Binding.h"

namespace bindings {

using content::ZVAssetCatalog;

void RegisterZVAssetCatalog(script::State& s) {
  script::Library<ZVAssetCatalog>(s, "", "ZVAssetCatalog")
      .Func<&ZVAssetCatalog::Init>("Init")
      .Func<&ZVAssetCatalog::ReloadContentCatalog>("ReloadContentCatalog")
      .Func<&ZVAssetCatalog::CheckDataExit>("CheckDataExit")
      .Func<&ZVAssetCatalog::GetPlatform>("GetPlatform")
      .Func<&ZVAssetCatalog::CatalogResourceExists>("CatalogResourceExists")
      .Func<&ZVAssetCatalog::GetCatalogResourceList>("GetCatalogResourceList")
      .Func<&ZVAssetCatalog::GetKeysByLabel>("GetKeysByLabel")
      .Func<static_cast<engine::Object* (*)(const catalog::Key&)>(&ZVAssetCatalog::LoadAssetSync)>("LoadAssetSync")
      // A missing parent is none, a missing flag false.
      .Func<script::Defaults<&ZVAssetCatalog::Instantiate, nullptr, false>>("Instantiate")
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
