// Client layer that keeps named server nodes in a server pool and sends to a node's live connection.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "net/BaseSocketClient.h"
#include "net/ServerPool.h"

namespace Yorvu::Quorlin::Client {

class PooledSocketClient : public BaseSocketClient {
 public:
  explicit PooledSocketClient(std::shared_ptr<IProtocol> protocol);
  PooledSocketClient(std::shared_ptr<IProtocol> protocol, int socketBufferSize, int messageBufferSize,
                     int millisecondsSendTimeout, int millisecondsReceiveTimeout);
  ~PooledSocketClient() override;

  // ip must be a numeric IPv4 or IPv6 address (FormatException otherwise; no name resolution); a port
  // outside 0..65535 throws ArgumentOutOfRangeException("port"). False when the name is registered;
  // otherwise connecting starts at once.
  bool RegisterServerNode(const std::string& name, const std::string& ip, int port);
  bool UnRegisterServerNode(const std::string& name);
  std::vector<std::string> GetAllNodeNames();

  // The node's live connection gets the request; without one it is dropped. A request without a node
  // name throws ArgumentNullException("key").
  void Send(const RequestPtr& request) override;

 protected:
  virtual std::unique_ptr<IServerPool> InitServerPool();
  virtual void OnServerPoolConnected(const std::string& name, const ConnPtr& connection);
  virtual void OnServerPoolServerAvailable(const std::string& name, const ConnPtr& connection) {}

  std::unique_ptr<IServerPool> _serverPool;
};

}  // namespace Yorvu::Quorlin::Client
