// The game's TCP client: builds RequestFrames (0xAE, N as big-endian int32, N payload bytes, 0xAF) and
// raises three events on socket threads, never calling scripts itself:
//   OnConnect(node, "true"/"false"), OnReceive(node, packet), OnDisconnect(node, reason or "").
// For one connection, OnReceive and OnDisconnect come only after its OnConnect "true", and a connection
// that was never reported "true" raises no OnDisconnect.
#pragma once

#include <any>
#include <mutex>
#include <span>
#include <string>
#include <unordered_set>

#include "net/PooledSocketClient.h"

namespace Yorvu::Quorlin::Client {

class AsyncBinarySocketClient : public PooledSocketClient {
 public:
  static constexpr uint8_t PACKET_HEAD = 0xAE;
  static constexpr uint8_t PACKET_END = 0xAF;
  static constexpr uint8_t PACKET_SIGN = 0xAD;
  static constexpr int PACKET_HEAD_SIZE = 5;
  static constexpr int PACKET_END_SIZE = 1;
  static constexpr int PACKET_TOTAL_SIZE = 6;

  // 8192, 9192, 3000, 3000.
  AsyncBinarySocketClient();
  AsyncBinarySocketClient(int socketBufferSize, int messageBufferSize);
  AsyncBinarySocketClient(int socketBufferSize, int messageBufferSize, int millisecondsSendTimeout,
                          int millisecondsReceiveTimeout);
  ~AsyncBinarySocketClient() override;

  SocketBase::Event<const std::string&, const PacketPtr&> OnReceive;
  SocketBase::Event<const std::string&, const std::string&> OnConnect;
  SocketBase::Event<const std::string&, const std::string&> OnDisconnect;

  // Builds the frame on the calling thread and hands it to the node's live connection; none: dropped.
  // asyncState is ignored.
  void Send(const std::string& connKey, int32_t cmd, std::span<const uint8_t> payload, const std::any& asyncState = {});
  // The bytes of the write stream; a packet without one throws NullReferenceException.
  void Send(const std::string& connKey, const Packet& pak);
  // No node name: the pool lookup throws ArgumentNullException("key"); nothing is sent.
  void Send(int32_t cmd, std::span<const uint8_t> payload, const std::any& asyncState = {});
  using PooledSocketClient::Send;

  // The frame as Send puts it on the wire.
  static SocketBase::Bytes BuildFrame(std::span<const uint8_t> payload);

 protected:
  void OnResponse(const ConnPtr& connection, const AsyncBinaryResponse& response) override;
  void OnDisconnected(const ConnPtr& connection, const ExceptionPtr& ex) override;
  void OnServerPoolConnected(const std::string& name, const ConnPtr& connection) override;
  void OnServerPoolServerAvailable(const std::string& name, const ConnPtr& connection) override;

 private:
  void SendFrame(std::optional<std::string> connKey, int32_t cmd, std::span<const uint8_t> payload);
  static std::string NodeName(const ConnPtr& connection);

  std::mutex announcedLock_;  // guards announced_
  std::unordered_set<int64_t> announced_;  // connections reported "true" and not yet disconnected
};

}  // namespace Yorvu::Quorlin::Client
