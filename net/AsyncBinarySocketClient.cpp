/*
 * Turns payloads into frames for the pooled connections and turns connection callbacks into the
 * three events. The Send overloads declared here meet in SendFrame, which encrypts if required,
 * wraps the bytes and passes a Request to the pool. In the other direction announced_ links the
 * callbacks: a connection enters it just before its "true" is raised and leaves it on disconnect,
 * which decides whether OnDisconnect is raised.
 */
#include "net/AsyncBinarySocketClient.h"

#include "net/DebugStep.h"
#include "net/XXTEAHelp.h"

namespace Yorvu::Quorlin::Client {

using SocketBase::Bytes;
using SocketBase::DebugStep;

AsyncBinarySocketClient::AsyncBinarySocketClient() : AsyncBinarySocketClient(8192, 9192, 3000, 3000) {}

AsyncBinarySocketClient::AsyncBinarySocketClient(int socketBufferSize, int messageBufferSize)
    : AsyncBinarySocketClient(socketBufferSize, messageBufferSize, 3000, 3000) {}

AsyncBinarySocketClient::AsyncBinarySocketClient(int socketBufferSize, int messageBufferSize, int millisecondsSendTimeout,
                                                 int millisecondsReceiveTimeout)
    : PooledSocketClient(std::make_shared<AsyncBinaryProtocol>(), socketBufferSize, messageBufferSize,
                         millisecondsSendTimeout, millisecondsReceiveTimeout) {}

// The callbacks use the events and announced_, so the io threads have to end before those members
// are destroyed.
AsyncBinarySocketClient::~AsyncBinarySocketClient() { Shutdown(); }

// N counts the payload alone. 300 bytes (0x012C) become AE 00 00 01 2C, the payload, then AF: 306
// bytes. An empty payload gives a 6-byte frame with N = 0.
Bytes AsyncBinarySocketClient::BuildFrame(std::span<const uint8_t> payload) {
  Bytes frame;
  frame.reserve(payload.size() + PACKET_TOTAL_SIZE);
  uint32_t n = static_cast<uint32_t>(payload.size());
  frame.push_back(PACKET_HEAD);
  frame.push_back(static_cast<uint8_t>(n >> 24));
  frame.push_back(static_cast<uint8_t>(n >> 16));
  frame.push_back(static_cast<uint8_t>(n >> 8));
  frame.push_back(static_cast<uint8_t>(n));
  frame.insert(frame.end(), payload.begin(), payload.end());
  frame.push_back(PACKET_END);
  return frame;
}

void AsyncBinarySocketClient::Send(const std::string& connKey, int32_t cmd, std::span<const uint8_t> payload, const std::any&) {
  SendFrame(connKey, cmd, payload);
}

void AsyncBinarySocketClient::Send(const std::string& connKey, const Packet& pak) {
  if (!pak.data) throw SocketBase::NullReferenceException();
  SendFrame(connKey, pak.cmd, *pak.data);
}

void AsyncBinarySocketClient::Send(int32_t cmd, std::span<const uint8_t> payload, const std::any&) {
  SendFrame(std::nullopt, cmd, payload);
}

void AsyncBinarySocketClient::SendFrame(std::optional<std::string> connKey, int32_t cmd, std::span<const uint8_t> payload) {
  int32_t seq = NextRequestSeqID();
  Bytes frame;
  // The command number is not written into the frame. Here it only selects encryption; further
  // down it labels the request and the debug output.
  if (!payload.empty() && SocketBase::XXTEAHelp::isEncryptCmd(static_cast<uint32_t>(cmd)) &&
      !SocketBase::XXTEAHelp::getKeyString().empty()) {
    uint32_t len = 0;
    auto enc = SocketBase::XXTEAHelp::xxteaEncrypt(payload, static_cast<uint32_t>(payload.size()), len);
    frame = BuildFrame(enc ? std::span<const uint8_t>(*enc) : payload);
  } else {
    frame = BuildFrame(payload);
  }
  DebugStep(1, "async client send", [&] { return std::to_string(cmd); });
  // Request refuses empty callbacks, so both are given, though they only trace. A frame from the
  // server reaches listeners through OnReceive, not through the request that prompted it.
  auto request = std::make_shared<Request>(
      std::move(connKey), seq, cmd, std::move(frame),
      [](const ExceptionPtr& ex) { DebugStep(1, "send err callback", [&] { return SocketBase::ExceptionText(ex); }); },
      [](const AsyncBinaryResponse&) { DebugStep(1, "send response callback"); });
  PooledSocketClient::Send(request);
}

std::string AsyncBinarySocketClient::NodeName(const ConnPtr& connection) {
  std::any data = connection->UserData();
  // The pointer form of any_cast yields null instead of throwing when the user data is not a
  // string, so such a connection gets the name "".
  if (auto* s = std::any_cast<std::string>(&data)) return *s;
  return "";
}

void AsyncBinarySocketClient::OnResponse(const ConnPtr& connection, const AsyncBinaryResponse& response) {
  DebugStep(1, "client.onResponse", [&] { return std::to_string(response.cmd); });
  // Checked first so that the body is not copied into a packet when nobody listens.
  if (OnReceive.Empty()) return;
  OnReceive(NodeName(connection),
            std::make_shared<Packet>(response.cmd, Bytes(response.Buffer.begin(), response.Buffer.end())));
}

void AsyncBinarySocketClient::OnDisconnected(const ConnPtr& connection, const ExceptionPtr& ex) {
  PooledSocketClient::OnDisconnected(connection, ex);
  bool announced;
  {
    std::lock_guard lock(announcedLock_);
    // Erasing is both the test and the removal, so one announcement allows at most one
    // OnDisconnect. The lock is released before the event, leaving handlers free to call back into
    // the client.
    announced = announced_.erase(connection->ConnectionID()) > 0;
  }
  // A connection never reported "true" was closed by the pool (node gone or replaced): scripts never
  // heard of it, and a disconnect would make them unregister whatever now holds the name.
  if (!announced) return;
  OnDisconnect(NodeName(connection), SocketBase::ExceptionMessage(ex));
}

void AsyncBinarySocketClient::OnServerPoolConnected(const std::string& name, const ConnPtr& connection) {
  PooledSocketClient::OnServerPoolConnected(name, connection);
  // Only the failed connect, a null connection, is reported here; a live one is announced by
  // OnServerPoolServerAvailable.
  if (!connection) OnConnect(name, "false");
}

void AsyncBinarySocketClient::OnServerPoolServerAvailable(const std::string& name, const ConnPtr& connection) {
  {
    std::lock_guard lock(announcedLock_);
    // Recorded before the event is raised: in the other order, a disconnect on another thread
    // could miss the id and go unreported after listeners had heard "true".
    announced_.insert(connection->ConnectionID());
  }
  OnConnect(name, "true");
}

}  // namespace Yorvu::Quorlin::Client
