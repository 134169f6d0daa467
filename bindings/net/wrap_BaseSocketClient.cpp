// Script registration of Yorvu.Quorlin.Client.BaseSocketClient.
#include "bindings/Bindings.h"
#include "net/BaseSocketClient.h"
#include "platform/script/Binding.h"

namespace bindings {

using Yorvu::Quorlin::Client::BaseSocketClient;

void RegisterBaseSocketClient(script::State& s) {
  script::Class<BaseSocketClient>(s, "Yorvu.Quorlin.Client", "BaseSocketClient")
      .Base<Yorvu::Quorlin::SocketBase::BaseHost>()
      .Func<&BaseSocketClient::NextRequestSeqID>("NextRequestSeqID")
      .ReadOnly<&BaseSocketClient::MillisecondsSendTimeout>("MillisecondsSendTimeout")
      .ReadOnly<&BaseSocketClient::MillisecondsReceiveTimeout>("MillisecondsReceiveTimeout");
}

}  // namespace bindings
