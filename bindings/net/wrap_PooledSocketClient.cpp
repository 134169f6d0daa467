// Script registration of Yorvu.Quorlin.Client.PooledSocketClient. Scripts have no protocol object, so
// New fails with the "protocol" error; node operations are reached through the game's client.
#include <memory>

#include "bindings/Bindings.h"
#include "net/PooledSocketClient.h"
#include "platform/script/Binding.h"

namespace bindings {

using Yorvu::Quorlin::Client::IProtocol;
using Yorvu::Quorlin::Client::PooledSocketClient;

void RegisterPooledSocketClient(script::State& s) {
  script::Class<PooledSocketClient>(s, "Yorvu.Quorlin.Client", "PooledSocketClient")
      .Base<Yorvu::Quorlin::Client::BaseSocketClient>()
      .Func<&PooledSocketClient::RegisterServerNode>("RegisterServerNode")
      .Func<&PooledSocketClient::UnRegisterServerNode>("UnRegisterServerNode")
      .Func<&PooledSocketClient::GetAllNodeNames>("GetAllNodeNames")
      .New<&script::Make<PooledSocketClient, std::shared_ptr<IProtocol>>,
           &script::Make<PooledSocketClient, std::shared_ptr<IProtocol>, int, int, int, int>>();
}

}  // namespace bindings
