// A multicast event whose handler list is replaced as a whole on every change, so raising walks the
// list it started with while other threads subscribe or unsubscribe. Each handler carries a key (the
// subscribing object), and Remove(key) takes off the last handler added with that key, the way an
// equal delegate is removed.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Yorvu::Quorlin::SocketBase {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  void Add(const void* key, Handler handler) {
    if (!handler) return;
    std::lock_guard lock(mu_);
    auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
    next->push_back({key, std::move(handler)});
    list_ = std::move(next);
  }

  void Remove(const void* key) {
    std::lock_guard lock(mu_);
    if (!list_) return;
    for (auto it = list_->rbegin(); it != list_->rend(); ++it) {
      if (it->key != key) continue;
      auto next = std::make_shared<List>(*list_);
      next->erase(next->begin() + (list_->rend() - it - 1));
      list_ = next->empty() ? nullptr : std::move(next);
      return;
    }
  }

  bool Empty() const { return !Snapshot(); }

  // Runs every handler in subscription order on the calling thread; with none, nothing happens.
  void operator()(Args... args) const {
    auto list = Snapshot();
    if (!list) return;
    for (const auto& entry : *list) entry.handler(args...);
  }

 private:
  struct Entry {
    const void* key;
    Handler handler;
  };
  using List = std::vector<Entry>;

  std::shared_ptr<const List> Snapshot() const {
    std::lock_guard lock(mu_);
    return list_;
  }

  mutable std::mutex mu_;  // guards the list_ pointer; a list is never changed once published
  std::shared_ptr<const List> list_;
};

}  // namespace Yorvu::Quorlin::SocketBase
