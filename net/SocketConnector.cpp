/*
 * Runs a connect attempt against a timer and passes on whichever outcome comes first. Start gives
 * both sides the same Attempt, and ReportStep sets its flag under timerLock, so the loser finds it
 * set and can only close its connection. A winning connection is watched for its disconnect and
 * then reported through the callbacks given to the constructor. Pending handlers hold shared
 * pointers to the connector, so it must itself be owned by a shared_ptr.
 */
#include "net/SocketConnector.h"

#include <asio/connect.hpp>
#include <asio/post.hpp>

#include "net/DefaultConnection.h"
#include "net/SettingsKeys.h"
#include "net/Trace.h"

namespace Yorvu::Quorlin::Client {

using SocketBase::DefaultConnection;
using SocketBase::ExceptionPtr;
using SocketBase::Log::Trace;

SocketConnector::SocketConnector(std::string name, SocketBase::EndPoint endPoint, IHost* host, Report onConnected,
                                 Report onDisconnected)
    : Name(std::move(name)),
      EndPoint(endPoint),
      Host(host ? host : throw SocketBase::ArgumentNullException("host")),
      _onConnected(std::move(onConnected)),
      _onDisconnected(std::move(onDisconnected)),
      timerStrand_(asio::make_strand(host->Executor())) {}

void SocketConnector::Start() {
  auto self = shared_from_this();
  auto attempt = std::make_shared<Attempt>();
  BeginConnect(EndPoint, Host, [self, attempt](const ConnPtr& c) { self->ReportStep(attempt, c); });

  // Taken only after BeginConnect, which may call back on this thread; ReportStep locks the same
  // mutex and would deadlock.
  std::lock_guard lock(timerLock);
  if (attempt->reported) return;  // a very fast connect reported already
  auto ms = engine::Settings::Get(SocketBase::keys::kConnectTimeoutMs);
  timer = std::make_shared<asio::steady_timer>(timerStrand_, std::chrono::milliseconds(ms));
  timer->async_wait([self, attempt](const asio::error_code& ec) {
    // A cancelled wait arrives with an error code, which means the attempt was already reported.
    if (ec) return;
    // The connect may still win while this waits in the queue; ReportStep then finds the flag set
    // and drops the time-out.
    self->Host->QueueMainThread([self, attempt] { self->ReportStep(attempt, nullptr); });
  });
}

void SocketConnector::BeginConnect(const SocketBase::EndPoint& endPoint, IHost* host,
                                   std::function<void(const ConnPtr&)> callback) {
  if (!host) throw SocketBase::ArgumentNullException("host");
  if (!callback) throw SocketBase::ArgumentNullException("callback");
  Trace::Debug("begin connect to " + SocketBase::EndPointText(endPoint));

  // The socket runs on the strand its connection will use, so the connect report and the first
  // receive are ordered.
  auto socket = std::make_unique<asio::ip::tcp::socket>(asio::make_strand(host->Executor()));
  try {
    // Options can be set only on an open socket, so it is opened here and not left to
    // async_connect.
    socket->open(endPoint.protocol());
    socket->set_option(asio::ip::tcp::no_delay(true));
    socket->set_option(asio::socket_base::linger(false, 0));
  } catch (const std::exception& e) {
    Trace::Error(e.what(), std::current_exception());
    callback(nullptr);
    return;
  }
  // Taken before the handler captures the unique_ptr by move, which empties the local one. The
  // handler then owns the socket for as long as the connect is pending.
  auto* raw = socket.get();
  raw->async_connect(endPoint, [socket = std::move(socket), host, callback](const asio::error_code& ec) mutable {
    if (ec) {
      asio::error_code ignored;
      socket->close(ignored);
      Trace::Error(ec.message(), std::make_exception_ptr(SocketBase::SocketException(ec)));
      callback(nullptr);
      return;
    }
    ConnPtr connection;
    try {
      connection = std::make_shared<DefaultConnection>(host->NextConnectionID(), std::move(socket), host);
    } catch (const std::exception& e) {
      Trace::Error(e.what(), std::current_exception());
      callback(nullptr);
      return;
    }
    // Outside the try block, so an exception thrown by the callback is not taken for a failed
    // connect and answered with a second call.
    callback(connection);
  });
}

void SocketConnector::ReportStep(const std::shared_ptr<Attempt>& attempt, const ConnPtr& connection) {
  {
    std::lock_guard lock(timerLock);
    if (attempt->reported) {
      if (connection) connection->BeginDisconnect(nullptr);
      return;
    }
    attempt->reported = true;
    if (timer) {
      // An asio timer must not be used from two threads at once, so the cancel is posted to the
      // strand its wait completes on.
      asio::post(timerStrand_, [t = std::move(timer)] { t->cancel(); });
      timer.reset();
    }
  }
  // Stop does not interrupt a pending attempt; its outcome ends here, unreported, and a connection
  // that came up is closed.
  if (_isStop.load(std::memory_order_acquire)) {
    if (connection) connection->BeginDisconnect(nullptr);
    return;
  }
  auto self = shared_from_this();
  if (connection) {
    // Subscribed before the report, so a disconnect that a handler of _onConnected sets off is
    // seen too. The captured self keeps the connector alive while subscribed.
    connection->Disconnected.Add(this, [self](const ConnPtr& c, const ExceptionPtr&) { self->DisconnectStep(c); });
  }
  _onConnected(self, connection);
}

void SocketConnector::DisconnectStep(const ConnPtr& connection) {
  connection->Disconnected.Remove(this);
  _onDisconnected(shared_from_this(), connection);
}

}  // namespace Yorvu::Quorlin::Client
