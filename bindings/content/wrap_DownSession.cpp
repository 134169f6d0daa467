#include "bindings/Bindings.h"
#include "content/DownSession.h"
#include "platform/script/Binding.h"

namespace bindings {

using content::DownSession;

namespace {
std::shared_ptr<DownSession> make(std::string name, std::string url, std::string unzip_dir) {
  return std::make_shared<DownSession>(std::move(name), std::move(url), std::move(unzip_dir));
}
}  // namespace

void RegisterDownSession(script::State& s) {
  script::Class<DownSession>(s, "", "DownSession")
      // Listed twice: a call that does not fit gets the constructor's invalid-arguments error.
      .New<&make, &make>()
      .Func<&DownSession::AsyncDown>("AsyncDown")
      .Func<&DownSession::GetDownProgress>("GetDownProgress")
      .Func<&DownSession::GetUnzipProgress>("GetUnzipProgress")
      .Func<&DownSession::GetDownloadProgress>("GetDownloadProgress")
      .Func<&DownSession::GetDownloadFileLen>("GetDownloadFileLen")
      .Func<&DownSession::GetDownedLength>("GetDownedLength")
      .Func<&DownSession::StopDown>("StopDown")
      .Func<&DownSession::IsDone>("IsDone")
      .Prop<&DownSession::downDone, &DownSession::SetDownDone>("downDone")
      .Prop<&DownSession::unzipDone, &DownSession::SetUnzipDone>("unzipDone")
      .Prop<&DownSession::errMsg, &DownSession::SetErrMsg>("errMsg");
}

}  // namespace bindings
