/*
 * Drives requests over the host's connections: connection events start reading, record how each
 * send ended and cut replies from the received bytes, while two repeating timers drop requests
 * that waited too long. Expired or orphaned requests are moved to a local list under their
 * container's lock, and the virtual hooks run on that list after the lock is released, so a hook
 * may take the lock again.
 */
#include "net/BaseSocketClient.h"

#include <asio/strand.hpp>

#include "net/DebugStep.h"

namespace Yorvu::Quorlin::Client {

BaseSocketClient::BaseSocketClient(std::shared_ptr<IProtocol> protocol)
    : BaseSocketClient(std::move(protocol), 8192, 8192, 3000, 3000) {}

BaseSocketClient::BaseSocketClient(std::shared_ptr<IProtocol> protocol, int socketBufferSize, int messageBufferSize,
                                   int millisecondsSendTimeout, int millisecondsReceiveTimeout)
    : BaseHost(socketBufferSize, messageBufferSize), _protocol(std::move(protocol)) {
  if (!_protocol) throw SocketBase::ArgumentNullException("protocol");
  // Both time-outs must be set before the timers are armed, because the sweeps read them without a
  // lock.
  _millisecondsSendTimeout = millisecondsSendTimeout;
  _millisecondsReceiveTimeout = millisecondsReceiveTimeout;
  auto strand = asio::make_strand(Executor());
  pendingTimer_ = std::make_unique<asio::steady_timer>(strand);
  requestTimer_ = std::make_unique<asio::steady_timer>(strand);
  // Both timers share one strand, the only place they are touched after this.
  ArmSweep(*pendingTimer_, &BaseSocketClient::SweepPending);
  ArmSweep(*requestTimer_, &BaseSocketClient::SweepRequests);
}

// Called while this class's timers and tables still exist; the base destructor runs only after
// they are gone.
BaseSocketClient::~BaseSocketClient() { Shutdown(); }

void BaseSocketClient::ArmSweep(asio::steady_timer& timer, void (BaseSocketClient::*sweep)()) {
  timer.expires_after(std::chrono::milliseconds(1000));
  timer.async_wait([this, &timer, sweep](const asio::error_code& ec) {
    // A cancelled wait completes with an error, and returning here ends the chain.
    if (ec) return;
    (this->*sweep)();
    // Rearmed only after the sweep returns, so sweeps of one timer never overlap.
    ArmSweep(timer, sweep);
  });
}

// Requests not handed to a connection within the send time-out.
void BaseSocketClient::SweepPending() {
  std::vector<RequestPtr> expired;
  auto now = std::chrono::system_clock::now();
  {
    std::lock_guard lock(pendingLock_);
    for (auto it = _pendingQueue.begin(); it != _pendingQueue.end();) {
      // With 3000 ms, a request aged exactly 3000 stays until the next sweep, about a second
      // later.
      if (now - (*it)->BeginTime > std::chrono::milliseconds(_millisecondsSendTimeout)) {
        expired.push_back(std::move(*it));
        it = _pendingQueue.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& r : expired) OnSendTimeout(r);
}

// Sent requests without a reply within their receive time-out.
void BaseSocketClient::SweepRequests() {
  std::vector<RequestPtr> expired;
  auto now = std::chrono::system_clock::now();
  {
    std::lock_guard lock(requestLock_);
    for (auto it = _requestCollection.begin(); it != _requestCollection.end();) {
      auto& r = it->second;
      // A request's own positive time-out wins: with a default of 3000, 500 gives 500 and 0 gives
      // 3000.
      int ms = r->MillisecondsReceiveTimeout > 0 ? r->MillisecondsReceiveTimeout : _millisecondsReceiveTimeout;
      // The maximum time marks a failed send, so such a request never expires here.
      if (r->SentTime != std::chrono::system_clock::time_point::max() && now - r->SentTime > std::chrono::milliseconds(ms)) {
        expired.push_back(std::move(r));
        it = _requestCollection.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& r : expired) OnReceiveTimeout(r);
}

int32_t BaseSocketClient::NextRequestSeqID() {
  // The unsigned sum avoids signed overflow and the mask clears the sign bit: the first number is
  // 1, and 2147483647 is followed by 0.
  return static_cast<int32_t>((static_cast<uint32_t>(_requestSeqId.fetch_add(1)) + 1u) & 0x7FFFFFFFu);
}

void BaseSocketClient::OnConnected(const ConnPtr& connection) {
  BaseHost::OnConnected(connection);
  if (connection) connection->BeginReceive();
}

void BaseSocketClient::OnSendCallback(const ConnPtr& connection, const SocketBase::SendCallbackEventArgs& e) {
  auto* request = dynamic_cast<Request*>(e.Packet.get());
  if (!request) return;
  if (e.Status == SocketBase::SendCallbackStatus::Success) {
    // OnDisconnected finds the requests lost with a connection through this field.
    request->CurrConnection = connection;
    request->SentTime = std::chrono::system_clock::now();
  } else {
    request->CurrConnection = nullptr;
    request->SentTime = std::chrono::system_clock::time_point::max();
  }
}

void BaseSocketClient::OnMessageReceived(const ConnPtr& connection, SocketBase::MessageReceivedEventArgs& e) {
  SocketBase::DebugStep(2, "client.OnMessageReceived");
  int readlength = 0;
  std::optional<AsyncBinaryResponse> response;
  try {
    response = _protocol->FindResponse(connection, e.Buffer, readlength);
  } catch (...) {
    ExceptionPtr ex = std::current_exception();
    OnError(connection, ex);
    connection->BeginDisconnect(ex);
    // Consumes the whole segment, so the bytes that failed to parse are not presented again.
    e.SetReadlength(static_cast<int>(e.Buffer.size()));
    return;
  }
  if (response) OnResponse(connection, *response);
  // A length of 0 keeps the bytes until more arrive; 40 of 100 gets the other 60 presented next.
  e.SetReadlength(readlength);
}

void BaseSocketClient::OnDisconnected(const ConnPtr& connection, const ExceptionPtr& ex) {
  BaseHost::OnDisconnected(connection, ex);
  // Requests that went out on this connection will get no reply on it.
  std::vector<RequestPtr> lost;
  {
    std::lock_guard lock(requestLock_);
    for (auto it = _requestCollection.begin(); it != _requestCollection.end();) {
      if (it->second->CurrConnection == connection) {
        lost.push_back(std::move(it->second));
        it = _requestCollection.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Unless overridden, OnSendFailed passes the request to Send again.
  for (auto& r : lost) OnSendFailed(r);
}

}  // namespace Yorvu::Quorlin::Client
