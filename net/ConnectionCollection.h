// The host's registry of live connections, by connection id.
#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "net/IConnection.h"

namespace Yorvu::Quorlin::SocketBase {

class ConnectionCollection {
 public:
  // A null connection throws ArgumentNullException("connection"); false when the id is present.
  bool Add(const ConnPtr& connection);
  bool Remove(int64_t id);
  ConnPtr Get(int64_t id) const;
  std::vector<ConnPtr> ToArray() const;
  size_t Count() const;
  // BeginDisconnect(none) on a snapshot, outside the lock.
  void DisconnectAll();

 private:
  mutable std::mutex _dicLocker;  // guards _dic
  std::unordered_map<int64_t, ConnPtr> _dic;
};

}  // namespace Yorvu::Quorlin::SocketBase
