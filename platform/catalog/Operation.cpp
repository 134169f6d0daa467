#include "platform/catalog/Operation.h"

#include <exception>

#include "platform/engine/Log.h"

namespace catalog {

std::vector<engine::Object*> Operation::Results() const {
  std::vector<engine::Object*> out;
  out.reserve(results_.size());
  for (const auto& r : results_) out.push_back(r.Get());
  return out;
}

void Operation::OnCompleted(std::function<void(const Handle&)> cb) {
  if (!cb) return;
  if (IsDone()) {
    cb(shared_from_this());
    return;
  }
  callbacks_.push_back(std::move(cb));
}

void Operation::Hold(std::function<void()> release) {
  if (refs_ <= 0 || status_ == OperationStatus::Failed) {
    release();
    return;
  }
  held_.push_back(std::move(release));
}

void Operation::Succeed() { Complete(OperationStatus::Succeeded); }

void Operation::Fail(std::string exception) {
  exception_ = exception.empty() ? std::string("operation failed") : std::move(exception);
  // A failed operation keeps nothing loaded: callers that only see the failure never release it.
  FreeHeld();
  Complete(OperationStatus::Failed);
}

void Operation::Complete(OperationStatus s) {
  if (IsDone()) return;
  status_ = s;
  Handle self = shared_from_this();  // a callback may drop the last outside owner
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& cb : callbacks) {
    try {
      cb(self);
    } catch (const std::exception& e) {
      engine::Log::Exception("catalog: completion callback of " + debug_name_ + " failed: " + e.what());
    }
  }
}

bool Operation::ReleaseRef() {
  if (refs_ <= 0) return false;
  if (--refs_ > 0) return false;
  FreeHeld();
  return true;
}

void Operation::FreeHeld() {
  // Released in reverse order of acquisition: an asset goes before the bundle that holds it.
  auto held = std::move(held_);
  held_.clear();
  for (auto it = held.rbegin(); it != held.rend(); ++it) (*it)();
}

}  // namespace catalog
