#include "bindings/Bindings.h"
#include "content/HttpDownLoad.h"
#include "platform/script/Binding.h"

namespace bindings {

using content::HttpDownLoad;

void RegisterHttpDownLoad(script::State& s) {
  script::Class<HttpDownLoad>(s, "", "HttpDownLoad")
      .Base<engine::ScriptComponent>()
      .Func<&HttpDownLoad::DownloadAndUnzip>("DownloadAndUnzip")
      .Func<&HttpDownLoad::IsDone>("IsDone")
      .Func<&HttpDownLoad::GetDownProgress>("GetDownProgress")
      .Func<&HttpDownLoad::GetUnzipProgress>("GetUnzipProgress")
      .Func<&HttpDownLoad::GetDownloadProgress>("GetDownloadProgress")
      .Func<&HttpDownLoad::GetDownloadFileLen>("GetDownloadFileLen")
      .Func<&HttpDownLoad::GetDownedLength>("GetDownedLength")
      .Func<&HttpDownLoad::StopDown>("StopDown")
      .StaticField<&HttpDownLoad::unzipspeed>("unzipspeed")
      .StaticField<&HttpDownLoad::maxTryTime>("maxTryTime")
      .Field<&HttpDownLoad::fileLength>("fileLength")
      .Field<&HttpDownLoad::totalLength>("totalLength")
      .Field<&HttpDownLoad::unzipLength>("unzipLength")
      .Field<&HttpDownLoad::errMsg>("errMsg")
      .Field<&HttpDownLoad::finish>("finish")
      .Field<&HttpDownLoad::downDone>("downDone")
      .Field<&HttpDownLoad::unzipDone>("unzipDone");
}

}  // namespace bindings
