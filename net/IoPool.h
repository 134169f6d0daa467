// A few threads running one io context: socket completions, timers and work items of one host.
#pragma once

#include <mutex>
#include <thread>
#include <vector>

#include <asio/any_io_executor.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

namespace Yorvu::Quorlin::SocketBase {

class IoPool {
 public:
  // threads <= 0: the setting keys::kIoThreads (net/SettingsKeys.h).
  explicit IoPool(int threads = 0);
  ~IoPool();
  IoPool(const IoPool&) = delete;
  IoPool& operator=(const IoPool&) = delete;

  asio::any_io_executor Executor() { return io_.get_executor(); }

  // Stops the context and joins the threads; idempotent. Not from one of its own threads.
  void Stop();

 private:
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::mutex mu_;  // guards threads_ during Stop
  std::vector<std::thread> threads_;
};

}  // namespace Yorvu::Quorlin::SocketBase
