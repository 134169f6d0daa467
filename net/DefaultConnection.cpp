#include "net/DefaultConnection.h"

#include <asio/bind_executor.hpp>
#include <asio/post.hpp>
#include <cstring>
#include <sstream>

#include "net/DebugStep.h"
#include "net/Trace.h"
#include "platform/engine/QuitSignal.h"

namespace Yorvu::Quorlin::SocketBase {

using Log::Trace;

namespace {

// The connection whose send loop runs on this thread, if any.
thread_local const DefaultConnection* tSendingOn = nullptr;

// How often a sender waiting on a full queue looks at its time-out and at a pending quit.
constexpr auto kWaitSlice = std::chrono::milliseconds(10);

const char* Bool(bool b) { return b ? "True" : "False"; }

bool WouldBlock(const asio::error_code& ec) {
  return ec == asio::error::would_block || ec == asio::error::try_again;
}

ExceptionPtr SocketError(const asio::error_code& ec) { return std::make_exception_ptr(SocketException(ec)); }

ExceptionPtr Disposed() {
  return std::make_exception_ptr(InvalidDataException("Cannot access a disposed object. Object name: 'Socket'."));
}

}  // namespace

std::string EndPointText(const std::optional<EndPoint>& ep) {
  if (!ep) return "";
  std::ostringstream out;
  out << *ep;
  return out.str();
}

SendCallbackEventArgs::SendCallbackEventArgs(PacketPtr packet, SendCallbackStatus status)
    : Packet(packet ? std::move(packet) : throw ArgumentNullException("packet")), Status(status) {}

MessageReceivedEventArgs::MessageReceivedEventArgs(std::span<const uint8_t> buffer, MessageProcessHandler processCallback)
    : Buffer(buffer), _processCallback(processCallback ? std::move(processCallback) : throw ArgumentNullException("processCallback")) {}

// ---- send queue ----

DefaultConnection::SendResult DefaultConnection::SendQueue::TrySend(const PacketPtr& packet, bool mayWait,
                                                                    int timeoutMs, ExceptionPtr* abandoned) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::unique_lock lock(mu_);
  for (;;) {
    if (SocketDebug::On()) {
      std::string arg = std::string(Bool(_isClosed)) + " " + Bool(_isSending) + " " + std::to_string(_queue.size());
      lock.unlock();  // the log is not written under the queue's lock
      DebugStep(4, "try send", arg);
      lock.lock();
    }
    if (_isClosed) return SendResult::Closed;
    if (!_isSending) {
      _isSending = true;
      return SendResult::SendCurr;
    }
    if (_queue.size() < kMaxQueued || !mayWait) {
      _queue.push_back(packet);
      return SendResult::Enqueued;
    }
    // Full: wait for TrySendNext or Close, looking at the time-out and a pending quit (which may be
    // raised by a signal, so it cannot notify) every few milliseconds.
    auto room = [&] { return _isClosed || !_isSending || _queue.size() < kMaxQueued; };
    while (!room()) {
      if (engine::QuitSignal::Pending()) {
        if (abandoned) *abandoned = std::make_exception_ptr(SocketException(asio::error::operation_aborted));
        return SendResult::Closed;
      }
      if (timeoutMs > 0 && Clock::now() >= deadline) {
        if (abandoned) *abandoned = std::make_exception_ptr(SocketException(asio::error::timed_out));
        return SendResult::Closed;
      }
      space_.wait_for(lock, kWaitSlice);
    }
  }
}

PacketPtr DefaultConnection::SendQueue::TrySendNext() {
  PacketPtr next;
  {
    std::lock_guard lock(mu_);
    if (_queue.empty()) {
      _isSending = false;
    } else {
      next = std::move(_queue.front());
      _queue.pop_front();
    }
  }
  space_.notify_one();
  return next;
}

std::vector<PacketPtr> DefaultConnection::SendQueue::Close() {
  std::vector<PacketPtr> out;
  {
    std::lock_guard lock(mu_);
    if (_isClosed) return out;
    _isClosed = true;
    out.assign(std::make_move_iterator(_queue.begin()), std::make_move_iterator(_queue.end()));
    _queue.clear();
  }
  space_.notify_all();
  return out;
}

size_t DefaultConnection::SendQueue::Count() const {
  std::lock_guard lock(mu_);
  return _queue.size();
}

std::string DefaultConnection::SendQueue::ToString() const { return "SendQueue(" + std::to_string(Count()) + ")"; }

// ---- construction ----

namespace {

IHost* CheckedHost(const std::unique_ptr<asio::ip::tcp::socket>& socket, IHost* host) {
  if (!socket) throw ArgumentNullException("socket");
  if (!host) throw ArgumentNullException("host");
  return host;
}

DefaultConnection::Strand MakeStrand(asio::ip::tcp::socket& socket) {
  auto exec = socket.get_executor();
  if (auto* s = exec.target<DefaultConnection::Strand>()) return *s;
  return asio::make_strand(exec);
}

}  // namespace

DefaultConnection::DefaultConnection(int64_t connectionID, std::unique_ptr<asio::ip::tcp::socket> socket, IHost* host)
    : _host(CheckedHost(socket, host)),
      _messageBufferSize(_host->MessageBufferSize()),
      sendQueueTimeout_(_host->SendQueueTimeout()),
      _socket(std::move(socket)),
      _sendQueue(std::make_shared<SendQueue>()),
      _connectionID(connectionID),
      strand_(MakeStrand(*_socket)) {
  try {
    _localEndPoint = _socket->local_endpoint();
    _remoteEndPoint = _socket->remote_endpoint();
  } catch (const std::exception&) {
    Trace::Error("get socket endPoint error.", std::current_exception());
  }
  asio::error_code ec;
  _socket->non_blocking(true, ec);
  _saeSend = _host->GetSocketAsyncEventArgs();
  _saeReceive = _host->GetSocketAsyncEventArgs();
  processCallback_ = [this](std::span<const uint8_t> segment, int readlength) { Process(segment, readlength); };
}

std::any DefaultConnection::UserData() const {
  std::lock_guard lock(userDataMu_);
  return _userData;
}

void DefaultConnection::UserData(std::any value) {
  std::lock_guard lock(userDataMu_);
  _userData = std::move(value);
}

std::string DefaultConnection::ToString() const {
  return "DefaultConnection(" + std::to_string(_connectionID) + " " + EndPointText(_remoteEndPoint) + ")";
}

// An exception out of a handler on the strand must not end the io thread: it ends the connection.
template <class F>
void DefaultConnection::Guarded(F&& f) {
  try {
    f();
  } catch (...) {
    ExceptionPtr ex = std::current_exception();
    Trace::Error(ExceptionMessage(ex), ex);
    BeginDisconnect(ex);
  }
}

// ---- sending ----

void DefaultConnection::BeginSend(const PacketPtr& packet) {
  bool freed = freed_.load(std::memory_order_acquire);
  DebugStep(3, "default con", [&] {
    return std::string(Bool(Active())) + " " + (freed ? "" : "SocketAsyncEventArgs") + " queue=" + _sendQueue->ToString();
  });
  if (Active() && !freed) {
    // The strand and a thread running this connection's send loop are what drain the queue: they must
    // not wait on it.
    bool mayWait = !strand_.running_in_this_thread() && tSendingOn != this;
    ExceptionPtr abandoned;
    switch (_sendQueue->TrySend(packet, mayWait, sendQueueTimeout_, &abandoned)) {
      case SendResult::SendCurr: {
        // The thread that got the wire writes at once; only a would-block moves the send to the strand.
        StartSending(shared_from_this(), packet);
        Guarded([&] { SendPacketInternal(packet, true); });
        return;
      }
      case SendResult::Enqueued:
        return;
      case SendResult::Closed:
        // A peer that reads nothing keeps the queue full: the connection goes as after a failed send.
        if (abandoned) BeginDisconnect(abandoned);
        break;
    }
  }
  RaiseSendCallback(packet, SendCallbackStatus::Failed);
}

void DefaultConnection::RaiseSendCallback(const PacketPtr& packet, SendCallbackStatus status) {
  if (status != SendCallbackStatus::Success) packet->SentSize.store(0, std::memory_order_relaxed);
  if (SendCallback.Empty()) return;
  SendCallback(shared_from_this(), SendCallbackEventArgs(packet, status));
}

void DefaultConnection::StartFailed(const PacketPtr& packet, const ExceptionPtr& ex) {
  DebugStep(8, "_socket  exception", [&] { return ExceptionText(ex); });
  BeginDisconnect(ex);
  RaiseSendCallback(packet, SendCallbackStatus::Failed);
  Error(shared_from_this(), ex);
}

// Writes the packet chunk by chunk (each at most the message buffer) until the socket would block, the
// queue runs dry, or the connection fails. Immediate completions loop here rather than nest. Runs on
// whichever thread owns the wire: the sender that got it, or the strand after a would-block.
void DefaultConnection::SendPacketInternal(PacketPtr packet, bool newChunk) {
  const DefaultConnection* outer = tSendingOn;
  tSendingOn = this;
  struct Restore {
    const DefaultConnection* prev;
    ~Restore() { tSendingOn = prev; }
  } restore{outer};

  for (;;) {
    if (newChunk) {
      DebugStep(6, "SendPacketInternal");
      _currSendingPacket = packet;
    }
    enum { Wrote, Pending, Gone } outcome;
    asio::error_code ec;
    size_t written = 0;
    {
      std::lock_guard lock(socketLock_);
      if (freed_.load(std::memory_order_relaxed) || !_socket || !_socket->is_open() || !packet->Payload) {
        outcome = Gone;
      } else {
        if (newChunk) {
          const Bytes& payload = *packet->Payload;
          size_t sent = std::min(static_cast<size_t>(packet->SentSize.load(std::memory_order_relaxed)), payload.size());
          size_t n = std::min(payload.size() - sent, static_cast<size_t>(_messageBufferSize));
          if (n > 0) std::memcpy(_saeSend->Buffer.data(), payload.data() + sent, n);
          sendOffset_ = 0;
          sendCount_ = n;
        }
        written = _socket->write_some(asio::buffer(_saeSend->Buffer.data() + sendOffset_, sendCount_), ec);
        if (WouldBlock(ec)) {
          auto self = shared_from_this();
          _socket->async_wait(asio::socket_base::wait_write, asio::bind_executor(strand_, [self](const asio::error_code& e) {
                                self->Guarded([&] { self->OnWritable(e); });
                              }));
          outcome = Pending;
        } else {
          outcome = Wrote;
        }
      }
    }
    if (outcome == Gone) {
      StartFailed(packet, Disposed());
      DebugStep(7, "_socket.SendAsync", "True SocketAsyncEventArgs");
      return;
    }
    if (outcome == Pending) {
      if (newChunk) DebugStep(7, "_socket.SendAsync", "True SocketAsyncEventArgs");
      return;
    }
    if (newChunk) DebugStep(7, "_socket.SendAsync", "False SocketAsyncEventArgs");
    switch (SendCompleted(written, ec, packet)) {
      case Step::Stop:
        return;
      case Step::SameChunk:
        newChunk = false;
        break;
      case Step::NextChunk:
        newChunk = true;
        break;
    }
  }
}

void DefaultConnection::OnWritable(const asio::error_code& ec) {
  PacketPtr packet = _currSendingPacket;
  // No current packet gives the "unknown error" path, an error fails the packet.
  if (!packet || ec) {
    SendCompleted(0, ec, packet);
    return;
  }
  SendPacketInternal(packet, false);
}

// The send completion: what follows a write of `transferred` bytes of the current window.
DefaultConnection::Step DefaultConnection::SendCompleted(size_t transferred, const asio::error_code& ec, PacketPtr& packet) {
  if (!_currSendingPacket) {
    auto ex = std::make_exception_ptr(NetException("unknown error, connection state:" + std::string(Bool(Active())) +
                                                   " conectionID:" + std::to_string(_connectionID) +
                                                   " remote address:" + EndPointText(_remoteEndPoint)));
    Error(shared_from_this(), ex);
    BeginDisconnect(ex);
    return Step::Stop;
  }
  if (ec) {
    BeginDisconnect(SocketError(ec));
    _currSendingPacket = nullptr;
    RaiseSendCallback(packet, SendCallbackStatus::Failed);
    return Step::Stop;
  }
  int32_t sentSize = packet->SentSize.fetch_add(static_cast<int32_t>(transferred), std::memory_order_relaxed) +
                     static_cast<int32_t>(transferred);
  if (transferred < sendCount_) {
    sendOffset_ += transferred;
    sendCount_ -= transferred;
    return Step::SameChunk;
  }
  if (sentSize >= static_cast<int32_t>(packet->Payload->size())) {
    _currSendingPacket = nullptr;
    RaiseSendCallback(packet, SendCallbackStatus::Success);
    if (freed_.load(std::memory_order_relaxed) || !Active()) return Step::Stop;
    PacketPtr next = _sendQueue->TrySendNext();
    if (!next) return Step::Stop;
    StartSending(shared_from_this(), next);
    packet = std::move(next);
  }
  return Step::NextChunk;
}

// ---- receiving ----

void DefaultConnection::BeginReceive() {
  int32_t expected = 0;
  if (!_isReceiving.compare_exchange_strong(expected, 1)) return;
  // Posted, never run inline: whoever registers the connection finishes (and reports it) first.
  auto self = shared_from_this();
  asio::post(strand_, [self] { self->Guarded([&] { self->ReceiveInternal(); }); });
}

// Starts receives one after the other while each completes at once; a would-block waits on the socket.
void DefaultConnection::ReceiveInternal() {
  for (;;) {
    DebugStep(5, "connect.ReceiveInternal");
    if (freed_.load(std::memory_order_relaxed) || !Active()) return;
    if (Park()) return;
    if (!_socket || !_socket->is_open()) {
      ExceptionPtr ex = Disposed();
      BeginDisconnect(ex);
      Error(shared_from_this(), ex);
      return;
    }
    if (!ReadOnce()) return;
  }
}

bool DefaultConnection::Park() {
  if (!_host || !_host->ReceiveHeld()) return false;
  std::weak_ptr<DefaultConnection> weak = shared_from_this();
  return _host->ParkReceive([weak] {
    if (auto self = weak.lock())
      asio::post(self->strand_, [self] { self->Guarded([&] { self->ResumeReceive(); }); });
  });
}

// The receive loop again after a park: first what was kept unpresented, then the socket.
void DefaultConnection::ResumeReceive() {
  if (freed_.load(std::memory_order_relaxed) || !Active()) return;
  if (heldRest_) {
    heldRest_ = false;
    if (!Present(std::span<const uint8_t>(_tsStream))) return;
  }
  ReceiveInternal();
}

// One read attempt; true when the next receive should start right away.
bool DefaultConnection::ReadOnce() {
  asio::error_code ec;
  size_t n = _socket->read_some(asio::buffer(_saeReceive->Buffer), ec);
  if (WouldBlock(ec)) {
    auto self = shared_from_this();
    _socket->async_wait(asio::socket_base::wait_read, asio::bind_executor(strand_, [self](const asio::error_code& e) {
                          self->Guarded([&] { self->OnReadable(e); });
                        }));
    return false;
  }
  return ReceiveCompleted(n, ec);
}

void DefaultConnection::OnReadable(const asio::error_code& ec) {
  if (ec) {
    ReceiveCompleted(0, ec);
    return;
  }
  if (freed_.load(std::memory_order_relaxed) || !Active()) return;
  if (Park()) return;
  if (ReadOnce()) ReceiveInternal();
}

bool DefaultConnection::ReceiveCompleted(size_t transferred, const asio::error_code& ec) {
  DebugStep(4, "connect.ReceiveAsyncCompleted");
  if (ec == asio::error::eof) {
    BeginDisconnect(nullptr);
    return false;
  }
  if (ec) {
    BeginDisconnect(SocketError(ec));
    return false;
  }
  if (transferred == 0) {
    BeginDisconnect(nullptr);
    return false;
  }
  if (!_tsStream.empty()) {
    _tsStream.insert(_tsStream.end(), _saeReceive->Buffer.begin(),
                     _saeReceive->Buffer.begin() + static_cast<ptrdiff_t>(transferred));
    return Present(std::span<const uint8_t>(_tsStream));
  }
  return Present(std::span<const uint8_t>(_saeReceive->Buffer.data(), transferred));
}

// Presents the segment and then each rest of it that the handler leaves; true when the next receive is
// to start (all consumed, or the rest kept for more bytes).
bool DefaultConnection::Present(std::span<const uint8_t> segment) {
  auto self = shared_from_this();
  for (;;) {
    DebugStep(3, "connect.OnMessageReceived");
    readlength_ = -1;
    MessageReceivedEventArgs e(segment, processCallback_);
    MessageReceived(self, e);
    // The loop goes on only through SetReadlength.
    int readlength = readlength_;
    if (readlength < 0) return false;
    if (readlength == 0) {
      Keep(segment);
      return true;
    }
    if (static_cast<size_t>(readlength) == segment.size()) {
      _tsStream.clear();
      return true;
    }
    segment = segment.subspan(static_cast<size_t>(readlength));
    if (_host && _host->ReceiveHeld()) {
      // Held between two messages: the rest waits in the stream until the host resumes.
      Keep(segment);
      heldRest_ = true;
      if (Park()) return false;
      heldRest_ = false;
      segment = std::span<const uint8_t>(_tsStream);
    }
  }
}

// Keeps the segment's bytes as the stream's whole content.
void DefaultConnection::Keep(std::span<const uint8_t> segment) {
  const uint8_t* stream = _tsStream.data();
  if (!_tsStream.empty() && segment.data() >= stream && segment.data() < stream + _tsStream.size()) {
    // The rest lies inside the stream itself: keep it at the front.
    if (segment.data() != stream) std::memmove(_tsStream.data(), segment.data(), segment.size());
    _tsStream.resize(segment.size());
  } else {
    // The stream is made with the message buffer's capacity on first need, and reused emptied.
    _tsStream.reserve(static_cast<size_t>(_messageBufferSize));
    _tsStream.assign(segment.begin(), segment.end());
  }
}

// The process step behind SetReadlength.
void DefaultConnection::Process(std::span<const uint8_t> segment, int readlength) {
  DebugStep(6, "connect.MessageProcessCallback");
  if (readlength < 0 || static_cast<size_t>(readlength) > segment.size())
    throw ArgumentOutOfRangeException("readlength", "readlength less than 0 or greater than payload.Count.");
  readlength_ = readlength;
}

// ---- disconnecting ----

void DefaultConnection::BeginDisconnect(const ExceptionPtr& ex) {
  int32_t expected = 1;
  if (!_active.compare_exchange_strong(expected, 0, std::memory_order_acq_rel)) return;
  Trace::Debug("socket DisconnectInternal, id:" + std::to_string(_connectionID) + ", remot endPoint:" +
               EndPointText(_remoteEndPoint) + ", local endPoint:" + EndPointText(_localEndPoint));
  // Always posted: the handler that asked for the disconnect finishes first, and the disconnect is
  // serialised with every other socket step of this connection.
  auto self = shared_from_this();
  asio::post(strand_, [self, ex] { self->DisconnectCompleted(ex); });
}

void DefaultConnection::DisconnectCompleted(const ExceptionPtr& reason) {
  asio::error_code shutdownError, closeError;
  {
    std::lock_guard lock(socketLock_);
    if (_socket) {
      _socket->shutdown(asio::socket_base::shutdown_both, shutdownError);
      _socket->close(closeError);
    }
  }
  // A peer that already reset the connection leaves nothing to shut down; that is no error.
  if (shutdownError && shutdownError != asio::error::not_connected)
    Trace::Error(shutdownError.message(), SocketError(shutdownError));
  if (closeError) Trace::Error(closeError.message(), SocketError(closeError));
  try {
    Disconnected(shared_from_this(), reason);
  } catch (...) {
    ExceptionPtr ex = std::current_exception();
    Trace::Error(ExceptionMessage(ex), ex);
  }
  Free();
}

void DefaultConnection::Free() {
  if (freed_.exchange(true, std::memory_order_acq_rel)) return;
  for (auto& p : _sendQueue->Close()) RaiseSendCallback(p, SendCallbackStatus::Failed);
  SaeaPtr send, receive;
  std::unique_ptr<asio::ip::tcp::socket> socket;
  {
    std::lock_guard lock(socketLock_);
    send = std::move(_saeSend);
    receive = std::move(_saeReceive);
    socket = std::move(_socket);
  }
  if (_host) {
    if (send) _host->ReleaseSocketAsyncEventArgs(std::move(send));
    if (receive) _host->ReleaseSocketAsyncEventArgs(std::move(receive));
  }
  _host = nullptr;
}

}  // namespace Yorvu::Quorlin::SocketBase
