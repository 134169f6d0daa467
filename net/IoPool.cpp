/*
 * Runs one io context on several threads; the work guard keeps them in run while there is nothing
 * to do, until Stop ends them.
 */
#include "net/IoPool.h"

#include <algorithm>

#include "net/SettingsKeys.h"
#include "net/Trace.h"

namespace Yorvu::Quorlin::SocketBase {

IoPool::IoPool(int threads) : work_(asio::make_work_guard(io_)) {
  if (threads <= 0) threads = static_cast<int>(engine::Settings::Get(keys::kIoThreads));
  threads = std::clamp(threads, 1, 64);
  for (int i = 0; i < threads; ++i) {
    threads_.emplace_back([this] {
      // After a handler throws, run can be entered again without restarting the context.
      for (;;) {
        try {
          io_.run();
          return;
        } catch (const std::exception& e) {
          // A handler that threw must not take the thread (and the process) with it.
          Log::Trace::Error(e.what(), std::current_exception());
        }
      }
    });
  }
}

IoPool::~IoPool() { Stop(); }

void IoPool::Stop() {
  std::lock_guard lock(mu_);
  if (threads_.empty()) return;
  // Without the guard run could return once work ran out; stop makes it return without waiting for
  // queued handlers.
  work_.reset();
  io_.stop();
  for (auto& t : threads_) t.join();
  threads_.clear();
}

}  // namespace Yorvu::Quorlin::SocketBase
