// Script registration of Yorvu.Quorlin.Client.PooledSocketClient. Scripts have no protocol object, so
// New fails with the "protocol" error; node operations are reached through the game's client.
#include <memory>

#include "bindings/Bindings.h"
#include "net/PooledSocketClient.h"
#include "platform/script/Binding.h"

namespace bindings {

using Yorvu::Quorlin::Client::IProtocol;
using Yorvu::Quorlin::Client::PooledSocketClient;

namespace {

std::shared_ptr<PooledSocketClient> newPooled(std::shared_ptr<IProtocol> protocol) {
  return std::make_shared<PooledSocketClient>(std::move(protocol));
}
std::shared_ptr<PooledSocketClient> newPooledSized(std::shared_ptr<IProtocol> protocol, int socketBufferSize,
                                                   int messageBufferSize, int sendTimeout, int receiveTimeout) {
  return std::make_shared<PooledSocketClient>(std::move(protocol), socketBufferSize, messageBufferSize, sendTimeout,
                                              receiveTimeout);
}

}  // namespace

void RegisterPooledSocketClient(script::State& s) {
  script::Class<PooledSocketClient>(s, "Yorvu.Quorlin.Client", "PooledSocketClient")
      .Base<Yorvu::Quorlin::Client::BaseSocketClient>()
      .Func<&PooledSocketClient::RegisterServerNode>("RegisterServerNode")
      .Func<&PooledSocketClient::UnRegisterServerNode>("UnRegisterServerNode")
      .Func<&PooledSocketClient::GetAllNodeNames>("GetAllNodeNames")
      .New<&newPooled, &newPooledSized>();
}

}  // namespace bindings
