// Script registration of Yorvu.Quorlin.Client.AsyncBinarySocketClient. Its three events are not offered
// to scripts: they fire on socket threads, and scripts get network events through the service module.
#include <memory>
#include <optional>
#include <string>

#include "bindings/Bindings.h"
#include "net/AsyncBinarySocketClient.h"
#include "net/Errors.h"
#include "platform/script/Binding.h"

namespace bindings {

using Yorvu::Quorlin::Client::AsyncBinarySocketClient;
using Yorvu::Quorlin::SocketBase::ArgumentNullException;
using Yorvu::Quorlin::SocketBase::Packet;
using Client = std::shared_ptr<AsyncBinarySocketClient>;

namespace {

Client newDefault() { return std::make_shared<AsyncBinarySocketClient>(); }
Client newSized(int socketBufferSize, int messageBufferSize) {
  return std::make_shared<AsyncBinarySocketClient>(socketBufferSize, messageBufferSize);
}
Client newTimed(int socketBufferSize, int messageBufferSize, int sendTimeout, int receiveTimeout) {
  return std::make_shared<AsyncBinarySocketClient>(socketBufferSize, messageBufferSize, sendTimeout, receiveTimeout);
}

// A nil node name is the missing key the pool look-up rejects.
void sendPacket(AsyncBinarySocketClient& c, std::optional<std::string> name, Packet& pak) {
  if (!name) throw ArgumentNullException("key");
  c.Send(*name, pak);
}
void sendNameless(AsyncBinarySocketClient& c, int32_t cmd, script::ByteView payload, script::Ref) {
  c.Send(cmd, payload.span());
}
void sendTo(AsyncBinarySocketClient& c, std::optional<std::string> name, int32_t cmd, script::ByteView payload,
            script::Ref) {
  if (!name) {
    c.Send(cmd, payload.span());
    return;
  }
  c.Send(*name, cmd, payload.span());
}

}  // namespace

void RegisterAsyncBinarySocketClient(script::State& s) {
  script::Class<AsyncBinarySocketClient>(s, "Yorvu.Quorlin.Client", "AsyncBinarySocketClient")
      .Base<Yorvu::Quorlin::Client::PooledSocketClient>()
      .New<&newDefault, &newSized, &newTimed>()
      .Method<&sendPacket, &sendNameless, &sendTo>("Send");
}

}  // namespace bindings
