// Named server nodes: per name one connector and, once it is up, the node's live connection. Nothing
// reconnects; a lost node stays without a connection until it is unregistered.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "net/Event.h"
#include "net/SocketConnector.h"

namespace Yorvu::Quorlin::Client {

class IServerPool {
 public:
  virtual ~IServerPool() = default;
  // An attempt ended, with the connection (before the pool stores it) or none.
  SocketBase::Event<const std::string&, const ConnPtr&> Connected;
  // The connection became the node's live one.
  SocketBase::Event<const std::string&, const ConnPtr&> ServerAvailable;

  virtual bool TryRegisterNode(const std::string& name, const SocketBase::EndPoint& endPoint) = 0;
  virtual bool TryRegisterNode(const std::string& name, const std::string& ip, int port) = 0;
  virtual bool UnRegisterNode(const std::string& name) = 0;
  virtual ConnPtr Acquire(const std::string& name) = 0;
  virtual std::vector<std::string> GetAllNodeNames() = 0;
};

class DefaultServerPool : public IServerPool {
 public:
  // Null host: ArgumentNullException("host").
  explicit DefaultServerPool(IHost* host);

  // False when the name is taken; else registers and starts connecting.
  bool TryRegisterNode(const std::string& name, const SocketBase::EndPoint& endPoint) override;
  // Always false: nodes are registered by end point.
  bool TryRegisterNode(const std::string& name, const std::string& ip, int port) override { return false; }
  // Empty name: ArgumentNullException("name"). Stops the connector and closes the live connection.
  bool UnRegisterNode(const std::string& name) override;
  ConnPtr Acquire(const std::string& name) override;
  // In registration order.
  std::vector<std::string> GetAllNodeNames() override;

 private:
  void OnConnectorConnected(const std::shared_ptr<SocketConnector>& connector, const ConnPtr& connection);
  void OnConnectorDisconnected(const std::shared_ptr<SocketConnector>& connector, const ConnPtr& connection);

  IHost* const _host;
  std::mutex lock_;  // guards _dicNodes and _dicConnections; never held while an event fires
  std::vector<std::pair<std::string, std::shared_ptr<SocketConnector>>> _dicNodes;
  std::map<std::string, ConnPtr> _dicConnections;
};

}  // namespace Yorvu::Quorlin::Client
