/*
 * Follows a connection from registration, where its events are wired to the virtual hooks, to
 * disconnection, where they are unwired. Beside that it keeps main-thread actions, reusable
 * descriptors and parked receives, each under its own lock. Queued actions and resumes are swapped
 * out under the lock and run after it is released, so they may call back into the host.
 */
#include "net/BaseHost.h"

#include "net/Trace.h"

namespace Yorvu::Quorlin::SocketBase {

using Log::Trace;

BaseHost::BaseHost(int socketBufferSize, int messageBufferSize) {
  if (socketBufferSize < 1) throw ArgumentOutOfRangeException("socketBufferSize");
  if (messageBufferSize <= 0) throw ArgumentOutOfRangeException("messageBufferSize");
  socketBufferSize_ = socketBufferSize;
  messageBufferSize_ = messageBufferSize;
  io_ = std::make_unique<IoPool>();
}

BaseHost::~BaseHost() { Shutdown(); }

void BaseHost::Shutdown() {
  if (io_) io_->Stop();
}

asio::any_io_executor BaseHost::Executor() { return io_->Executor(); }

// fetch_add returns the old value, so with the counter starting at 1000 the first id is 1001.
int64_t BaseHost::NextConnectionID() { return _connectionID.fetch_add(1) + 1; }

ConnPtr BaseHost::GetConnectionByID(int64_t id) { return _listConnections.Get(id); }

void BaseHost::Stop() { _listConnections.DisconnectAll(); }

void BaseHost::QueueMainThread(Action action) {
  if (!action) return;
  std::lock_guard lock(_actionsLocker);
  _actions.push_back(std::move(action));
}

void BaseHost::Update() {
  std::vector<Action> batch;
  {
    std::lock_guard lock(_actionsLocker);
    if (_actions.empty()) return;
    // Actions queued while the batch runs land in the emptied list and wait for the next Update,
    // so one that queues itself again cannot keep this loop going.
    batch.swap(_actions);
  }
  for (auto& action : batch) {
    try {
      action();
    } catch (...) {
      ExceptionPtr ex = std::current_exception();
      Trace::Error(ExceptionMessage(ex), ex);
    }
  }
}

// Falls back to a new descriptor when pooling is off or the pool is empty, so the result is never
// null.
SaeaPtr BaseHost::GetSocketAsyncEventArgs() {
  if (_usePool.load(std::memory_order_relaxed)) {
    std::lock_guard lock(_stackLocker);
    if (!_stack.empty()) {
      SaeaPtr e = std::move(_stack.back());
      _stack.pop_back();
      return e;
    }
  }
  return std::make_shared<SocketAsyncEventArgs>(static_cast<size_t>(messageBufferSize_));
}

void BaseHost::ReleaseSocketAsyncEventArgs(SaeaPtr e) {
  // Only descriptors with this host's buffer size are kept, because GetSocketAsyncEventArgs hands
  // them out without checking. The rest are simply let go.
  if (!e || e->Buffer.size() != static_cast<size_t>(messageBufferSize_) || !_usePool.load(std::memory_order_relaxed))
    return;
  // A pooled descriptor must not keep its last user's object alive, and the next user expects the
  // window to span the whole buffer again.
  e->UserToken.reset();
  e->SetBuffer(0, static_cast<int>(e->Buffer.size()));
  std::lock_guard lock(_stackLocker);
  if (_stack.size() < kMaxPooled) _stack.push_back(std::move(e));
}

void BaseHost::HoldReceiving() {
  std::lock_guard lock(parkLocker_);
  receiveHeld_.store(true, std::memory_order_release);
}

void BaseHost::ResumeReceiving() {
  std::vector<Action> parked;
  {
    std::lock_guard lock(parkLocker_);
    receiveHeld_.store(false, std::memory_order_release);
    parked.swap(parked_);
  }
  // Run outside the lock: a resumed receive may park again at once, and ParkReceive takes the same
  // non-recursive mutex.
  for (auto& resume : parked) resume();
}

// Under the lock that ResumeReceiving takes, so a connection never parks after the resumes went out.
bool BaseHost::ParkReceive(Action resume) {
  std::lock_guard lock(parkLocker_);
  // The hold may have ended since the caller looked at ReceiveHeld. False means that resume was
  // not stored and will not be called, so the caller has to carry on receiving itself.
  if (!receiveHeld_.load(std::memory_order_relaxed)) return false;
  parked_.push_back(std::move(resume));
  return true;
}

size_t BaseHost::PooledCount() {
  std::lock_guard lock(_stackLocker);
  return _stack.size();
}

void BaseHost::RegisterConnection(const ConnPtr& connection) {
  if (!connection) {
    // A null connection stands for a failed connect and still reaches the hook, so overrides must
    // expect null. An inactive connection, below, is dropped without any hook call.
    OnConnected(nullptr);
    return;
  }
  if (!connection->Active()) {
    Trace::Debug("!connection.Active:");
    return;
  }
  // The handlers are wired before the connection is listed and announced, so nothing raised from
  // OnConnected onwards is missed. They capture this and are keyed by it, the key OnDisconnected
  // uses to remove them.
  connection->StartSending.Add(this, [this](const ConnPtr& c, const PacketPtr& p) { OnStartSending(c, p); });
  connection->SendCallback.Add(this, [this](const ConnPtr& c, const SendCallbackEventArgs& e) { OnSendCallback(c, e); });
  connection->MessageReceived.Add(this, [this](const ConnPtr& c, MessageReceivedEventArgs& e) { OnMessageReceived(c, e); });
  connection->Disconnected.Add(this, [this](const ConnPtr& c, const ExceptionPtr& ex) { OnDisconnected(c, ex); });
  connection->Error.Add(this, [this](const ConnPtr& c, const ExceptionPtr& ex) { OnError(c, ex); });
  _listConnections.Add(connection);
  OnConnected(connection);
}

void BaseHost::OnConnected(const ConnPtr& connection) {
  if (!connection) return;
  Trace::Debug("socket connected, id:" + std::to_string(connection->ConnectionID()) + ", remot endPoint:" +
               EndPointText(connection->RemoteEndPoint()) + ", local endPoint:" + EndPointText(connection->LocalEndPoint()));
}

// An override has to call this version, or the connection stays listed and its handlers stay
// attached.
void BaseHost::OnDisconnected(const ConnPtr& connection, const ExceptionPtr& ex) {
  _listConnections.Remove(connection->ConnectionID());
  connection->StartSending.Remove(this);
  connection->SendCallback.Remove(this);
  connection->MessageReceived.Remove(this);
  connection->Disconnected.Remove(this);
  connection->Error.Remove(this);
  std::string line = "socket disconnected, id:" + std::to_string(connection->ConnectionID()) + ", remot endPoint:" +
                     EndPointText(connection->RemoteEndPoint()) + ", local endPoint:" + EndPointText(connection->LocalEndPoint());
  if (ex) line += ", reason is: " + ExceptionText(ex);
  Trace::Debug(line);
}

// Only logs; the connection is neither closed nor unregistered here.
void BaseHost::OnError(const ConnPtr& connection, const ExceptionPtr& ex) {
  if (ex) Trace::Error(ExceptionMessage(ex), ex);
}

}  // namespace Yorvu::Quorlin::SocketBase
