// One TCP connection: a bounded send queue with one packet on the wire at a time, a receive loop that
// reassembles partial messages, and a once-only disconnect.
//
// Receives, completions and the disconnect run on the connection's strand, so they never overlap. A send
// starts on the caller's thread when the wire is free (the thread the queue hands the wire to owns the
// send state until the packet is done or the socket would block, when the strand takes over).
// BeginSend, BeginReceive and BeginDisconnect may be called from any thread. The socket stays
// non-blocking: a write or read that completes at once continues in a loop on the same thread, and
// only a would-block waits for the socket to become ready.
//
// A sender that waits on a full send queue gives up after the host's SendQueueTimeout, or as soon as
// a quit is pending (engine::QuitSignal): the connection is then disconnected, as after a failed send
// (a time-out reason), and the send fails. While the host holds receiving, the receive loop parks
// before its next read or its next presented message, keeping the bytes it has, and goes on where it
// stopped when the host resumes it.
#pragma once

#include <asio/ip/tcp.hpp>
#include <asio/strand.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "net/IConnection.h"
#include "net/IHost.h"

namespace Yorvu::Quorlin::SocketBase {

class DefaultConnection : public IConnection, public std::enable_shared_from_this<DefaultConnection> {
 public:
  enum class SendResult : uint8_t { Closed = 1, SendCurr = 2, Enqueued = 3 };
  using Strand = asio::strand<asio::any_io_executor>;

  // Packets wait here while one is on the wire; at most kMaxQueued.
  class SendQueue {
   public:
    static constexpr size_t kMaxQueued = 500;
    // With the queue full, a caller that may wait blocks until a place frees or the queue closes (one
    // debug line per attempt); one that may not (the connection's own strand, which alone drains the
    // queue) queues beyond the bound rather than deadlock. A wait also ends after `timeoutMs` (when
    // above 0) or when a quit is pending: then Closed, with `abandoned` set to the reason.
    SendResult TrySend(const PacketPtr& packet, bool mayWait, int timeoutMs = 0, ExceptionPtr* abandoned = nullptr);
    PacketPtr TrySendNext();
    std::vector<PacketPtr> Close();
    size_t Count() const;
    std::string ToString() const;

   private:
    mutable std::mutex mu_;  // guards _isSending, _isClosed and _queue
    std::condition_variable space_;
    bool _isSending = false;
    bool _isClosed = false;
    std::deque<PacketPtr> _queue;
  };

  // Null socket: ArgumentNullException("socket"); else null host: ArgumentNullException("host").
  // The socket's executor is used as is when it is already a strand, else a strand is made over it.
  DefaultConnection(int64_t connectionID, std::unique_ptr<asio::ip::tcp::socket> socket, IHost* host);

  bool Active() const override { return _active.load(std::memory_order_acquire) == 1; }
  int64_t ConnectionID() const override { return _connectionID; }
  std::optional<EndPoint> LocalEndPoint() const override { return _localEndPoint; }
  std::optional<EndPoint> RemoteEndPoint() const override { return _remoteEndPoint; }
  std::any UserData() const override;
  void UserData(std::any value) override;

  void BeginSend(const PacketPtr& packet) override;
  void BeginReceive() override;
  void BeginDisconnect(const ExceptionPtr& ex) override;
  std::string ToString() const override;

  size_t QueuedCount() const { return _sendQueue->Count(); }

 protected:
  // Closes the queue (failing what it held), returns the descriptors and drops the socket and host.
  // Runs on the strand after Disconnected was raised.
  virtual void Free();

 private:
  enum class Step { Stop, SameChunk, NextChunk };

  ConnPtr Self() { return shared_from_this(); }
  template <class F>
  void Guarded(F&& f);

  void SendPacketInternal(PacketPtr packet, bool newChunk);
  Step SendCompleted(size_t transferred, const asio::error_code& ec, PacketPtr& packet);
  void StartFailed(const PacketPtr& packet, const ExceptionPtr& ex);
  void OnWritable(const asio::error_code& ec);
  void RaiseSendCallback(const PacketPtr& packet, SendCallbackStatus status);

  void ReceiveInternal();
  // Parks the receive loop while the host holds receiving; true when it parked.
  bool Park();
  void ResumeReceive();
  bool ReadOnce();
  void OnReadable(const asio::error_code& ec);
  bool ReceiveCompleted(size_t transferred, const asio::error_code& ec);
  bool Present(std::span<const uint8_t> segment);
  void Keep(std::span<const uint8_t> segment);
  void Process(std::span<const uint8_t> segment, int readlength);

  void DisconnectCompleted(const ExceptionPtr& reason);

  std::atomic<int32_t> _active{1};
  IHost* _host;  // strand only once constructed; cleared when freed
  const int32_t _messageBufferSize;
  const int sendQueueTimeout_;  // the host's, read once: any sender thread uses it
  // Guards _socket and _saeSend against the strand's close and free while a sender on another thread
  // writes; never held while an event is raised.
  std::mutex socketLock_;
  std::unique_ptr<asio::ip::tcp::socket> _socket;
  SaeaPtr _saeSend;
  // Lives as long as the connection (closed when freed), so BeginSend on any thread can ask it.
  const std::shared_ptr<SendQueue> _sendQueue;
  // The send state below belongs to whichever thread owns the wire (see above).
  PacketPtr _currSendingPacket;
  size_t sendOffset_ = 0;  // window of the current chunk in the send buffer
  size_t sendCount_ = 0;
  SaeaPtr _saeReceive;             // strand only
  std::vector<uint8_t> _tsStream;  // reassembly stream; strand only
  bool heldRest_ = false;          // _tsStream holds bytes parked before they were all presented; strand only
  std::atomic<int32_t> _isReceiving{0};
  const int64_t _connectionID;
  std::optional<EndPoint> _localEndPoint;
  std::optional<EndPoint> _remoteEndPoint;
  mutable std::mutex userDataMu_;  // guards _userData
  std::any _userData;
  std::atomic<bool> freed_{false};
  Strand strand_;
  MessageProcessHandler processCallback_;
  int readlength_ = -1;  // what the handler of the segment being presented reported; strand only
};

}  // namespace Yorvu::Quorlin::SocketBase
