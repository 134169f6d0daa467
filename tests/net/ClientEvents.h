// Records the socket client's three events in arrival order, for tests that wait on them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "net/AsyncBinarySocketClient.h"

namespace net_test {

struct NetEvent {
  enum Kind { Connect, Receive, Disconnect } kind;
  std::string node;
  std::string text;  // connect result or disconnect reason
  // Set for Receive only; null for the other two kinds.
  Yorvu::Quorlin::SocketBase::PacketPtr packet;
};

// Events may come from the client's threads while a test reads, so the list is reached only under
// the mutex. The subscriptions capture `this` and are not removed here, so the client must be
// destroyed before its recorder.
class ClientEvents {
 public:
  explicit ClientEvents(Yorvu::Quorlin::Client::AsyncBinarySocketClient& client) {
    client.OnConnect.Add(this, [this](const std::string& n, const std::string& r) { Push({NetEvent::Connect, n, r, nullptr}); });
    client.OnReceive.Add(this, [this](const std::string& n, const Yorvu::Quorlin::SocketBase::PacketPtr& p) {
      Push({NetEvent::Receive, n, "", p});
    });
    client.OnDisconnect.Add(this, [this](const std::string& n, const std::string& r) { Push({NetEvent::Disconnect, n, r, nullptr}); });
  }

  // Returns a copy, which the caller can walk without the lock while events still arrive.
  std::vector<NetEvent> All() {
    std::lock_guard lock(mu_);
    return events_;
  }

  size_t Count(NetEvent::Kind kind) {
    std::lock_guard lock(mu_);
    size_t n = 0;
    for (auto& e : events_) n += e.kind == kind;
    return n;
  }

  // Waits until `pred` holds for the events so far; `pump` (e.g. the client's Update) runs meanwhile.
  bool WaitFor(const std::function<bool(const std::vector<NetEvent>&)>& pred,
               std::chrono::milliseconds timeout = std::chrono::seconds(5), const std::function<void()>& pump = nullptr) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(mu_);
    // The predicate runs with the mutex held, so it must use its argument; calling All or Count
    // from it would deadlock. It is tested before the deadline, so events that are already there
    // count even with no time left.
    while (!pred(events_)) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      // The pump may raise events on this very thread, and Push needs the mutex for them.
      if (pump) {
        lock.unlock();
        pump();
        lock.lock();
      }
      // Waits in short slices, 5 ms with a pump so that it keeps running, otherwise 50 ms.
      cv_.wait_for(lock, std::chrono::milliseconds(pump ? 5 : 50));
    }
    return true;
  }

  bool WaitCount(NetEvent::Kind kind, size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(5),
                 const std::function<void()>& pump = nullptr) {
    return WaitFor(
        [&](const std::vector<NetEvent>& ev) {
          size_t c = 0;
          for (auto& e : ev) c += e.kind == kind;
          // At least `n`: events beyond that do not fail the wait.
          return c >= n;
        },
        timeout, pump);
  }

 private:
  void Push(NetEvent e) {
    {
      std::lock_guard lock(mu_);
      events_.push_back(std::move(e));
    }
    // Notified after the lock is released, so a woken waiter can take it at once.
    cv_.notify_all();
  }

  std::mutex mu_;  // guards events_
  std::condition_variable cv_;
  std::vector<NetEvent> events_;
};

}  // namespace net_test
