// Script registration of Yorvu.Quorlin.Client.AsyncBinarySocketClient. Its three events are not offered
// to scripts: they fire on socket threads, and scripts get network events through the service module.
#include <memory>
#include <optional>
#include <string>

#include "bindings/Bindings.h"
#include "net/AsyncBinarySocketClient.h"
#include "platform/script/Binding.h"

namespace bindings {

using Yorvu::Quorlin::Client::AsyncBinarySocketClient;
using Yorvu::Quorlin::SocketBase::Packet;

namespace {

// A nil node name is the missing key the pool look-up rejects.
void sendPacket(AsyncBinarySocketClient& c, script::NotNil<std::string, "key"> name, Packet& pak) {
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
      .New<&script::Make<AsyncBinarySocketClient>, &script::Make<AsyncBinarySocketClient, int, int>,
           &script::Make<AsyncBinarySocketClient, int, int, int, int>>()
      .Method<&sendPacket, &sendNameless, &sendTo>("Send");
}

}  // namespace bindings
