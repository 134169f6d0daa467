// The frame parser of the socket client, and the request and error types of the client layer.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "net/IConnection.h"
#include "net/Packet.h"

namespace Yorvu::Quorlin::Client {

using SocketBase::ConnPtr;
using SocketBase::ExceptionPtr;
using SocketBase::Packet;
using SocketBase::PacketPtr;

class BadProtocolException : public SocketBase::NetException {
 public:
  BadProtocolException() : NetException("bad protocol.") {}
  explicit BadProtocolException(const std::string& message) : NetException(message) {}
  const char* TypeName() const override { return "BadProtocolException"; }
};

class RequestException : public SocketBase::NetException {
 public:
  enum class Errors { Unknow, PendingSendTimeout, ReceiveTimeout };
  RequestException(Errors error, int32_t cmd);
  const Errors Error;
  const int32_t Cmd;
  const char* TypeName() const override { return "RequestException"; }
};

// One frame from the server. Buffer views the body inside the bytes being parsed: it is valid only
// while the parse call's caller still holds those bytes (OnResponse copies it into a packet).
struct AsyncBinaryResponse {
  int32_t _seqID = 0;
  int32_t cmd = 0;
  std::span<const uint8_t> Buffer;
  int32_t SeqID() const { return _seqID; }
};

class IProtocol {
 public:
  virtual ~IProtocol() = default;
  // A whole frame at the start of buffer, with readlength its size; none and readlength 0 while the
  // frame is incomplete. Malformed input throws BadProtocolException.
  virtual std::optional<AsyncBinaryResponse> FindResponse(const ConnPtr& connection, std::span<const uint8_t> buffer,
                                                          int& readlength) = 0;
};

// ResponseFrame: start byte (unchecked), N as big-endian int32 (1 <= N <= the setting
// keys::kMaxFrameBody, net/SettingsKeys.h), type byte, N body bytes.
class AsyncBinaryProtocol : public IProtocol {
 public:
  static constexpr int Rev_Packet_Head_Size = 5;
  static constexpr int Rev_Packet_End_Size = 1;
  static constexpr int Rev_Packet_Total_Size = 6;

  AsyncBinaryProtocol();
  explicit AsyncBinaryProtocol(int32_t maxFrameBody);
  std::optional<AsyncBinaryResponse> FindResponse(const ConnPtr& connection, std::span<const uint8_t> buffer,
                                                  int& readlength) override;
  int32_t MaxFrameBody() const { return maxFrameBody_; }

 private:
  int32_t maxFrameBody_;
};

// An outgoing request: a packet whose Payload is the whole RequestFrame.
class Request : public Packet {
 public:
  using ExceptionCallback = std::function<void(const ExceptionPtr&)>;
  using ResultCallback = std::function<void(const AsyncBinaryResponse&)>;

  // Null payload: ArgumentNullException("payload"); missing callbacks name "onException" / "onResult".
  Request(std::optional<std::string> connKey, int32_t seqID, int32_t cmd, SocketBase::OptBytes payload,
          ExceptionCallback onException, ResultCallback onResult);

  const std::optional<std::string> ConnKey;  // the node name; none for the nameless send
  const int32_t SeqID;
  const int32_t Cmd;
  int32_t MillisecondsReceiveTimeout = 0;
  // Set by the send callback on the connection's strand.
  ConnPtr CurrConnection;
  std::chrono::system_clock::time_point SentTime = std::chrono::system_clock::time_point::max();

  void SetException(const ExceptionPtr& ex) { _onException(ex); }
  void SetResult(const AsyncBinaryResponse& r) { _onResult(r); }

 private:
  ExceptionCallback _onException;
  ResultCallback _onResult;
};
using RequestPtr = std::shared_ptr<Request>;

}  // namespace Yorvu::Quorlin::Client
