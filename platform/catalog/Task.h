// A value that becomes available later, or a failure: what asynchronous queries hand back when their
// callers want a result rather than an operation handle. Completed on the main thread. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace catalog {

template <class T>
class Task : public std::enable_shared_from_this<Task<T>> {
 public:
  bool IsCompleted() const { return done_; }
  bool IsFaulted() const { return done_ && !error_.empty(); }
  // The value; throws std::runtime_error with the failure's text when the task failed, and
  // std::logic_error while it is still running.
  const T& Result() const {
    if (!done_) throw std::logic_error("the task has not completed");
    if (!error_.empty()) throw std::runtime_error(error_);
    return value_;
  }
  // "" unless the task failed.
  const std::string& Exception() const { return error_; }

  void OnCompleted(std::function<void(const Task&)> cb) {
    if (done_)
      cb(*this);
    else
      callbacks_.push_back(std::move(cb));
  }

  void SetResult(T value) {
    if (done_) return;
    value_ = std::move(value);
    Finish();
  }
  void SetException(std::string error) {
    if (done_) return;
    error_ = error.empty() ? std::string("task failed") : std::move(error);
    Finish();
  }

 private:
  void Finish() {
    done_ = true;
    auto keep = this->shared_from_this();
    auto cbs = std::move(callbacks_);
    for (auto& cb : cbs) cb(*this);
  }

  bool done_ = false;
  T value_{};
  std::string error_;
  std::vector<std::function<void(const Task&)>> callbacks_;
};

}  // namespace catalog
