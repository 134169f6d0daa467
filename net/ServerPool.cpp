/*
 * Keeps the registered nodes in a vector and the live connections in a map, both under one lock.
 * Registering a node starts its connector, whose two callbacks later add or remove the map entry
 * that Acquire reads. Connectors are started and stopped, connections closed and events fired
 * outside the lock, because such calls can lead back into the pool and the mutex is not recursive.
 */
#include "net/ServerPool.h"

#include <algorithm>

namespace Yorvu::Quorlin::Client {

DefaultServerPool::DefaultServerPool(IHost* host) : _host(host ? host : throw SocketBase::ArgumentNullException("host")) {}

bool DefaultServerPool::TryRegisterNode(const std::string& name, const SocketBase::EndPoint& endPoint) {
  std::shared_ptr<SocketConnector> connector;
  {
    std::lock_guard lock(lock_);
    for (auto& [n, c] : _dicNodes)
      if (n == name) return false;
    // Both callbacks hold a plain pointer to the pool, so the pool must outlive the connector's
    // reports.
    connector = std::make_shared<SocketConnector>(
        name, endPoint, _host,
        [this](const std::shared_ptr<SocketConnector>& c, const ConnPtr& conn) { OnConnectorConnected(c, conn); },
        [this](const std::shared_ptr<SocketConnector>& c, const ConnPtr& conn) { OnConnectorDisconnected(c, conn); });
    _dicNodes.emplace_back(name, connector);
  }
  // A connect that cannot start reports on this thread, inside Start; under the lock, Connected
  // would then fire with the mutex held.
  connector->Start();
  return true;
}

void DefaultServerPool::OnConnectorConnected(const std::shared_ptr<SocketConnector>& connector, const ConnPtr& connection) {
  const std::string& name = connector->Name;
  if (!connection) {
    Connected(name, nullptr);
    return;
  }
  // The node name is attached first, so handlers of Connected can already read it from the
  // connection.
  connection->UserData(std::any(name));
  Connected(name, connection);

  ConnPtr removed;
  bool registered = false;
  {
    std::lock_guard lock(lock_);
    auto it = _dicConnections.find(name);
    if (it != _dicConnections.end()) {
      // Moved out here and closed after the lock is released, since OnConnectorDisconnected takes
      // the same lock.
      removed = std::move(it->second);
      _dicConnections.erase(it);
    }
    // Only this node's own connector stores: a name registered again meanwhile has a new one.
    registered = std::any_of(_dicNodes.begin(), _dicNodes.end(),
                             [&](const auto& node) { return node.first == name && node.second == connector; });
    // A connection that is already closing is not made the node's live one.
    if (registered && connection->Active()) _dicConnections[name] = connection;
  }
  if (removed) removed->BeginDisconnect(nullptr);
  if (registered) {
    ServerAvailable(name, connection);
  } else {
    connection->BeginDisconnect(nullptr);
  }
}

void DefaultServerPool::OnConnectorDisconnected(const std::shared_ptr<SocketConnector>& connector, const ConnPtr& connection) {
  std::lock_guard lock(lock_);
  auto it = _dicConnections.find(connector->Name);
  // The pointers are compared because a late report may concern a replaced connection: if A gave
  // way to B, the end of A finds B here and leaves it.
  if (it != _dicConnections.end() && it->second == connection) _dicConnections.erase(it);
}

bool DefaultServerPool::UnRegisterNode(const std::string& name) {
  if (name.empty()) throw SocketBase::ArgumentNullException("name");
  std::shared_ptr<SocketConnector> connector;
  ConnPtr live;
  {
    std::lock_guard lock(lock_);
    auto it = std::find_if(_dicNodes.begin(), _dicNodes.end(), [&](const auto& node) { return node.first == name; });
    if (it != _dicNodes.end()) {
      connector = std::move(it->second);
      _dicNodes.erase(it);
    }
    auto c = _dicConnections.find(name);
    if (c != _dicConnections.end()) live = c->second;
  }
  // Stop comes first, so an attempt still under way ends without reporting a connection. The map
  // entry of the live connection is left for OnConnectorDisconnected to erase.
  if (connector) connector->Stop();
  if (live) live->BeginDisconnect(nullptr);
  return connector != nullptr;
}

ConnPtr DefaultServerPool::Acquire(const std::string& name) {
  std::lock_guard lock(lock_);
  auto it = _dicConnections.find(name);
  return it == _dicConnections.end() ? nullptr : it->second;
}

std::vector<std::string> DefaultServerPool::GetAllNodeNames() {
  std::lock_guard lock(lock_);
  std::vector<std::string> out;
  out.reserve(_dicNodes.size());
  for (auto& [n, c] : _dicNodes) out.push_back(n);
  return out;
}

}  // namespace Yorvu::Quorlin::Client
