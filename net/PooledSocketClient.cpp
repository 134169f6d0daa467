/*
 * Puts a server pool behind the base client. The constructor makes the pool and subscribes to its
 * two events, node calls are checked and passed on to it, and Send asks it by the request's
 * ConnKey for the connection to use. A connection the pool reports is handed to
 * RegisterConnection. No connection is kept in this class, so the pool alone decides which one a
 * node has.
 */
#include "net/PooledSocketClient.h"

#include <asio/ip/address.hpp>

#include "net/DebugStep.h"

namespace Yorvu::Quorlin::Client {

PooledSocketClient::PooledSocketClient(std::shared_ptr<IProtocol> protocol)
    : PooledSocketClient(std::move(protocol), 8192, 9192, 3000, 3000) {}

PooledSocketClient::PooledSocketClient(std::shared_ptr<IProtocol> protocol, int socketBufferSize, int messageBufferSize,
                                       int millisecondsSendTimeout, int millisecondsReceiveTimeout)
    : BaseSocketClient(std::move(protocol), socketBufferSize, messageBufferSize, millisecondsSendTimeout,
                       millisecondsReceiveTimeout) {
  // During construction a virtual call runs this class's own InitServerPool; an override in a
  // derived class is not reached from here.
  _serverPool = InitServerPool();
  _serverPool->Connected.Add(this, [this](const std::string& n, const ConnPtr& c) { OnServerPoolConnected(n, c); });
  _serverPool->ServerAvailable.Add(this, [this](const std::string& n, const ConnPtr& c) { OnServerPoolServerAvailable(n, c); });
}

PooledSocketClient::~PooledSocketClient() { Shutdown(); }

std::unique_ptr<IServerPool> PooledSocketClient::InitServerPool() { return std::make_unique<DefaultServerPool>(this); }

bool PooledSocketClient::RegisterServerNode(const std::string& name, const std::string& ip, int port) {
  asio::error_code ec;
  auto address = asio::ip::make_address(ip, ec);
  if (ec) throw SocketBase::FormatException("An invalid IP address was specified.");
  if (port < 0 || port > 65535) throw SocketBase::ArgumentOutOfRangeException("port");
  // The range check above keeps the cast exact: without it 70000 would become 4464.
  return _serverPool->TryRegisterNode(name, SocketBase::EndPoint(address, static_cast<uint16_t>(port)));
}

bool PooledSocketClient::UnRegisterServerNode(const std::string& name) { return _serverPool->UnRegisterNode(name); }

std::vector<std::string> PooledSocketClient::GetAllNodeNames() { return _serverPool->GetAllNodeNames(); }

void PooledSocketClient::Send(const RequestPtr& request) {
  if (!request->ConnKey) throw SocketBase::ArgumentNullException("key");
  // The shared pointer keeps the connection object alive even if the node is unregistered before
  // BeginSend runs.
  ConnPtr connection = _serverPool->Acquire(*request->ConnKey);
  SocketBase::DebugStep(2, "pooled socket send", [&] {
    return std::string("Yorvu.Quorlin.Client.Request ") + (connection ? connection->ToString() : "");
  });
  if (!connection) return;
  connection->BeginSend(request);
}

void PooledSocketClient::OnServerPoolConnected(const std::string& name, const ConnPtr& connection) {
  // Null means the attempt failed, so there is nothing to register.
  if (connection) RegisterConnection(connection);
}

}  // namespace Yorvu::Quorlin::Client
