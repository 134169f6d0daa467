/*
 * Maps ids to shared connection pointers, with one mutex taken for every access to the map.
 * Lookups and snapshots return shared copies, so a connection a caller holds outlives its removal.
 */
#include "net/ConnectionCollection.h"

namespace Yorvu::Quorlin::SocketBase {

bool ConnectionCollection::Add(const ConnPtr& connection) {
  if (!connection) throw ArgumentNullException("connection");
  std::lock_guard lock(_dicLocker);
  // A duplicate id leaves the registered connection in place.
  return _dic.emplace(connection->ConnectionID(), connection).second;
}

bool ConnectionCollection::Remove(int64_t id) {
  std::lock_guard lock(_dicLocker);
  return _dic.erase(id) > 0;
}

ConnPtr ConnectionCollection::Get(int64_t id) const {
  std::lock_guard lock(_dicLocker);
  auto it = _dic.find(id);
  return it == _dic.end() ? nullptr : it->second;
}

std::vector<ConnPtr> ConnectionCollection::ToArray() const {
  std::lock_guard lock(_dicLocker);
  std::vector<ConnPtr> out;
  out.reserve(_dic.size());
  for (auto& [id, c] : _dic) out.push_back(c);
  return out;
}

size_t ConnectionCollection::Count() const {
  std::lock_guard lock(_dicLocker);
  return _dic.size();
}

void ConnectionCollection::DisconnectAll() {
  // Iterating a copy lets connections be removed meanwhile.
  for (auto& c : ToArray()) c->BeginDisconnect(nullptr);
}

}  // namespace Yorvu::Quorlin::SocketBase
