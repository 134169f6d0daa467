// The host side of a connection: buffer sizes, connection ids and registry, the pool of socket
// descriptors, the main-thread action queue, and the io executor that runs socket completions.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <asio/any_io_executor.hpp>

#include "net/IConnection.h"

namespace Yorvu::Quorlin::SocketBase {

// The reusable descriptor of one socket operation: a buffer with a window (offset, count), a user token,
// the bytes transferred and an error code. A connection keeps one for sending and one for receiving.
class SocketAsyncEventArgs {
 public:
  explicit SocketAsyncEventArgs(size_t bufferSize) : Buffer(bufferSize), Count(static_cast<int>(bufferSize)) {}
  std::vector<uint8_t> Buffer;
  int Offset = 0;
  int Count = 0;
  std::any UserToken;
  int BytesTransferred = 0;
  int SocketError = 0;

  void SetBuffer(int offset, int count) {
    Offset = offset;
    Count = count;
  }
  std::string ToString() const { return "SocketAsyncEventArgs"; }
};
using SaeaPtr = std::shared_ptr<SocketAsyncEventArgs>;

class ISAEAPool {
 public:
  virtual ~ISAEAPool() = default;
  virtual SaeaPtr GetSocketAsyncEventArgs() = 0;
  virtual void ReleaseSocketAsyncEventArgs(SaeaPtr e) = 0;
};

class IHost : public ISAEAPool {
 public:
  virtual int SocketBufferSize() const = 0;
  virtual int MessageBufferSize() const = 0;
  virtual int64_t NextConnectionID() = 0;
  virtual ConnPtr GetConnectionByID(int64_t id) = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  // Any thread; the action runs on the main thread at the next Update.
  virtual void QueueMainThread(Action action) = 0;
  // Where sockets and timers of this host run their completions.
  virtual asio::any_io_executor Executor() = 0;

  // How long a sender that may wait (not a socket thread) waits for a place in a full send queue, in
  // milliseconds; 0 or less: until a place frees, the queue closes or a quit is pending.
  virtual int SendQueueTimeout() const = 0;

  // Receive flow control, any thread. While receiving is held, a connection about to read from its
  // socket or to present more received bytes parks: ParkReceive records `resume` and answers true (it
  // answers false, recording nothing, once receiving is no longer held). The host calls every recorded
  // resume when it lets receiving go on.
  virtual bool ReceiveHeld() const = 0;
  virtual bool ParkReceive(Action resume) = 0;
};

}  // namespace Yorvu::Quorlin::SocketBase
