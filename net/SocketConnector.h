// Opens the TCP connection of one server node: one connect attempt with a time-out (the setting
// keys::kConnectTimeoutMs, net/SettingsKeys.h) whose expiry is reported on the main thread through the
// host's queue. Each attempt reports once; a later outcome only closes a late connection.
#pragma once

#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "net/IHost.h"

namespace Yorvu::Quorlin::Client {

using SocketBase::ConnPtr;
using SocketBase::EndPoint;
using SocketBase::IHost;

class SocketConnector : public std::enable_shared_from_this<SocketConnector> {
 public:
  using Report = std::function<void(const std::shared_ptr<SocketConnector>&, const ConnPtr&)>;

  SocketConnector(std::string name, SocketBase::EndPoint endPoint, IHost* host, Report onConnected, Report onDisconnected);

  const std::string Name;
  const SocketBase::EndPoint EndPoint;
  IHost* const Host;

  void Start();
  void Stop() { _isStop.store(true, std::memory_order_release); }

  // Null host: ArgumentNullException("host"); null callback: "callback". The callback gets the new
  // connection (on its strand) or none: on the calling thread when the connect cannot start.
  static void BeginConnect(const SocketBase::EndPoint& endPoint, IHost* host, std::function<void(const ConnPtr&)> callback);

 private:
  struct Attempt {
    bool reported = false;  // guarded by timerLock
  };
  void ReportStep(const std::shared_ptr<Attempt>& attempt, const ConnPtr& connection);
  void DisconnectStep(const ConnPtr& connection);

  Report _onConnected;
  Report _onDisconnected;
  std::atomic<bool> _isStop{false};
  std::mutex timerLock;  // guards timer and each attempt's reported flag
  std::shared_ptr<asio::steady_timer> timer;
  asio::strand<asio::any_io_executor> timerStrand_;  // the timer's wait and its cancel run here
};

}  // namespace Yorvu::Quorlin::Client
