// Script registration of Yorvu.Quorlin.SocketBase.BaseHost. A script function given to QueueMainThread
// runs at the host's next Update; an error it raises is logged and the other actions still run.
#include "bindings/Bindings.h"
#include "net/BaseHost.h"
#include "platform/script/Binding.h"

namespace bindings {

using Yorvu::Quorlin::SocketBase::BaseHost;

void RegisterBaseHost(script::State& s) {
  script::Class<BaseHost>(s, "Yorvu.Quorlin.SocketBase", "BaseHost")
      .Func<&BaseHost::NextConnectionID>("NextConnectionID")
      .Func<&BaseHost::GetConnectionByID>("GetConnectionByID")
      .Func<&BaseHost::Start>("Start")
      .Func<&BaseHost::Stop>("Stop")
      .Func<&BaseHost::Update>("Update")
      .Func<&BaseHost::QueueMainThread>("QueueMainThread")
      .Func<&BaseHost::GetSocketAsyncEventArgs>("GetSocketAsyncEventArgs")
      .Func<&BaseHost::ReleaseSocketAsyncEventArgs>("ReleaseSocketAsyncEventArgs")
      .Field<&BaseHost::_usePool>("_usePool")
      .ReadOnly<&BaseHost::SocketBufferSize>("SocketBufferSize")
      .ReadOnly<&BaseHost::MessageBufferSize>("MessageBufferSize");
}

}  // namespace bindings
