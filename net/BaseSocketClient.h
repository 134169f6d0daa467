// Client layer over the host: request numbers, the two time-outs, the frame parser run on every
// presented segment, and the request bookkeeping (a pending-send queue and a request table, each swept
// by a 1000 ms timer; nothing in the game adds to them).
#pragma once

#include <asio/steady_timer.hpp>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "net/AsyncBinaryProtocol.h"
#include "net/BaseHost.h"

namespace Yorvu::Quorlin::Client {

class BaseSocketClient : public SocketBase::BaseHost {
 public:
  // Host checks first; then a null protocol throws ArgumentNullException("protocol").
  explicit BaseSocketClient(std::shared_ptr<IProtocol> protocol);
  BaseSocketClient(std::shared_ptr<IProtocol> protocol, int socketBufferSize, int messageBufferSize,
                   int millisecondsSendTimeout, int millisecondsReceiveTimeout);
  ~BaseSocketClient() override;

  int32_t NextRequestSeqID();
  int MillisecondsSendTimeout() const { return _millisecondsSendTimeout; }
  // A send waiting on a full send queue gives up after the send time-out (the connection is then
  // disconnected and the send fails).
  int SendQueueTimeout() const override { return _millisecondsSendTimeout; }
  int MillisecondsReceiveTimeout() const { return _millisecondsReceiveTimeout; }

  // Hands the request to the node's connection.
  virtual void Send(const RequestPtr& request) = 0;

 protected:
  void OnConnected(const ConnPtr& connection) override;
  void OnSendCallback(const ConnPtr& connection, const SocketBase::SendCallbackEventArgs& e) override;
  // Socket thread: cuts one frame from the segment and reports what it consumed.
  void OnMessageReceived(const ConnPtr& connection, SocketBase::MessageReceivedEventArgs& e) override;
  void OnDisconnected(const ConnPtr& connection, const ExceptionPtr& ex) override;

  virtual void HandleUnknowResponse(const ConnPtr& connection, const AsyncBinaryResponse& response) {}
  virtual void OnResponse(const ConnPtr& connection, const AsyncBinaryResponse& response) {}
  virtual void OnSendSucess(const RequestPtr& request) {}
  virtual void OnSendTimeout(const RequestPtr& request) {}
  virtual void OnReceiveTimeout(const RequestPtr& request) {}
  virtual void OnSendFailed(const RequestPtr& request) { Send(request); }

  const std::shared_ptr<IProtocol> _protocol;

 private:
  // Runs `sweep` 1000 ms from now on the timer's strand, then arms itself again.
  void ArmSweep(asio::steady_timer& timer, void (BaseSocketClient::*sweep)());
  void SweepPending();
  void SweepRequests();

  std::atomic<int32_t> _requestSeqId{0};
  int _millisecondsSendTimeout = 0;
  int _millisecondsReceiveTimeout = 0;
  std::mutex pendingLock_;  // guards _pendingQueue
  std::deque<RequestPtr> _pendingQueue;
  std::mutex requestLock_;  // guards _requestCollection
  std::unordered_map<int32_t, RequestPtr> _requestCollection;
  std::unique_ptr<asio::steady_timer> pendingTimer_;  // io threads only after construction
  std::unique_ptr<asio::steady_timer> requestTimer_;
};

}  // namespace Yorvu::Quorlin::Client
