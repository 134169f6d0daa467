#include "bindings/Bindings.h"
#include "content/DownSession.h"
#include "platform/script/Binding.h"

namespace bindings {

using content::DownSession;

void RegisterDownSession(script::State& s) {
  script::Class<DownSession>(s, "", "DownSession")
      .New<&script::Make<DownSession, std::string, std::string, std::string>>()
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
