// Base of the socket client: connection ids and registry, the descriptor pool, the main-thread action
// queue and Stop, plus the hooks a client overrides. It owns the io threads that run every socket
// completion of its connections.
//
// Lifetime: completions call the hooks on io threads, so a concrete subclass calls Shutdown() first in
// its destructor (before its own members go); after Shutdown no completion runs.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "net/ConnectionCollection.h"
#include "net/IHost.h"
#include "net/IoPool.h"

namespace Yorvu::Quorlin::SocketBase {

class BaseHost : public IHost {
 public:
  static constexpr size_t kMaxPooled = 50000;

  // socketBufferSize < 1: ArgumentOutOfRangeException("socketBufferSize"); else messageBufferSize < 1:
  // ArgumentOutOfRangeException("messageBufferSize").
  BaseHost(int socketBufferSize, int messageBufferSize);
  ~BaseHost() override;
  BaseHost(const BaseHost&) = delete;
  BaseHost& operator=(const BaseHost&) = delete;

  int SocketBufferSize() const override { return socketBufferSize_; }
  int MessageBufferSize() const override { return messageBufferSize_; }
  int64_t NextConnectionID() override;
  ConnPtr GetConnectionByID(int64_t id) override;
  void Start() override {}
  // BeginDisconnect(none) on every registered connection. Connects in progress go on.
  void Stop() override;
  void QueueMainThread(Action action) override;
  SaeaPtr GetSocketAsyncEventArgs() override;
  void ReleaseSocketAsyncEventArgs(SaeaPtr e) override;
  asio::any_io_executor Executor() override;
  // No bound of its own: a client sets its send time-out.
  int SendQueueTimeout() const override { return 0; }

  // Holds receiving on every connection of this host (each stops at its next read or presented
  // message, keeping what it has read) until ResumeReceiving restarts the parked ones. Any thread.
  void HoldReceiving();
  void ResumeReceiving();
  bool ReceiveHeld() const override { return receiveHeld_.load(std::memory_order_acquire); }
  bool ParkReceive(Action resume) override;

  // Main thread: runs the actions queued before this call, in order. One that throws is logged and the
  // rest of the batch still runs.
  virtual void Update();

  // Stops the io threads (idempotent; not from a socket thread).
  void Shutdown();

  // Pool the descriptors of freed connections; scripts may set it.
  std::atomic<bool> _usePool{false};

  size_t PooledCount();

 protected:
  virtual void OnConnected(const ConnPtr& connection);
  virtual void OnStartSending(const ConnPtr& connection, const PacketPtr& packet) {}
  virtual void OnSendCallback(const ConnPtr& connection, const SendCallbackEventArgs& e) {}
  virtual void OnMessageReceived(const ConnPtr& connection, MessageReceivedEventArgs& e) {}
  virtual void OnDisconnected(const ConnPtr& connection, const ExceptionPtr& ex);
  virtual void OnError(const ConnPtr& connection, const ExceptionPtr& ex);

  // Wires a live connection to the hooks, registers it and calls OnConnected.
  void RegisterConnection(const ConnPtr& connection);

 private:
  std::unique_ptr<IoPool> io_;  // declared first: the last to go, after every socket
  std::atomic<int64_t> _connectionID{1000};
  ConnectionCollection _listConnections;
  std::mutex _stackLocker;  // guards _stack
  std::vector<SaeaPtr> _stack;
  std::mutex _actionsLocker;  // guards _actions
  std::vector<Action> _actions;
  int socketBufferSize_ = 0;
  int messageBufferSize_ = 0;
  std::atomic<bool> receiveHeld_{false};  // changed under parkLocker_, read anywhere
  std::mutex parkLocker_;                 // guards parked_ and the changes of receiveHeld_
  std::vector<Action> parked_;
};

}  // namespace Yorvu::Quorlin::SocketBase
