// What a connection offers its host: five events, its state and the three Begin operations, plus the
// handler and event-argument types that join the two.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include <asio/ip/tcp.hpp>

#include "net/Errors.h"
#include "net/Event.h"
#include "net/Packet.h"

namespace Yorvu::Quorlin::SocketBase {

class IConnection;
using ConnPtr = std::shared_ptr<IConnection>;
using EndPoint = asio::ip::tcp::endpoint;
using Action = std::function<void()>;

enum class SendCallbackStatus : uint8_t { Success = 1, Failed = 2 };

class SendCallbackEventArgs {
 public:
  // A null packet throws ArgumentNullException("packet").
  SendCallbackEventArgs(PacketPtr packet, SendCallbackStatus status);
  const PacketPtr Packet;
  const SendCallbackStatus Status;
};

// The callback that a MessageReceivedEventArgs reports its consumed byte count to.
using MessageProcessHandler = std::function<void(std::span<const uint8_t> buffer, int readlength)>;

// One presented segment of received bytes. The handler must call SetReadlength exactly once before it
// returns: 0 keeps the bytes and reads more, n (1..count) consumes n bytes. Buffer is valid only while
// the handler runs.
class MessageReceivedEventArgs {
 public:
  // A null callback throws ArgumentNullException("processCallback").
  MessageReceivedEventArgs(std::span<const uint8_t> buffer, MessageProcessHandler processCallback);
  const std::span<const uint8_t> Buffer;
  void SetReadlength(int readlength) { _processCallback(Buffer, readlength); }

 private:
  MessageProcessHandler _processCallback;
};

using StartSendingHandler = std::function<void(const ConnPtr&, const PacketPtr&)>;
using SendCallbackHandler = std::function<void(const ConnPtr&, const SendCallbackEventArgs&)>;
using MessageReceivedHandler = std::function<void(const ConnPtr&, MessageReceivedEventArgs&)>;
using DisconnectedHandler = std::function<void(const ConnPtr&, const ExceptionPtr&)>;
using ErrorHandler = std::function<void(const ConnPtr&, const ExceptionPtr&)>;

class IConnection {
 public:
  virtual ~IConnection() = default;

  // Subscribe with Add(key, handler), unsubscribe with Remove(key).
  Event<const ConnPtr&, const PacketPtr&> StartSending;
  Event<const ConnPtr&, const SendCallbackEventArgs&> SendCallback;
  Event<const ConnPtr&, MessageReceivedEventArgs&> MessageReceived;
  Event<const ConnPtr&, const ExceptionPtr&> Disconnected;
  Event<const ConnPtr&, const ExceptionPtr&> Error;

  virtual bool Active() const = 0;
  virtual int64_t ConnectionID() const = 0;
  virtual std::optional<EndPoint> LocalEndPoint() const = 0;
  virtual std::optional<EndPoint> RemoteEndPoint() const = 0;
  virtual std::any UserData() const = 0;
  virtual void UserData(std::any value) = 0;

  // Any thread. Failures come back as events (send callback, Error, Disconnected), not as exceptions.
  virtual void BeginSend(const PacketPtr& packet) = 0;
  virtual void BeginReceive() = 0;
  virtual void BeginDisconnect(const ExceptionPtr& ex) = 0;

  // The text form used in debug lines.
  virtual std::string ToString() const = 0;
};

// "" for none, else "address:port" ("[v6]:port").
std::string EndPointText(const std::optional<EndPoint>& ep);

}  // namespace Yorvu::Quorlin::SocketBase
