// Catalog operations and the handles to them.
//
// Every catalog request returns a Handle (a shared Operation). Content that is on the device (a file, a
// package entry) is read within the call, so the operation is already done when the call returns; content
// behind a URL is fetched on a worker thread and the operation completes later, on the main thread, at the
// start of a frame. Completion callbacks run on the main thread, at once for an operation that is done.
//
// Each handle counts as one reference to what the operation acquired (assets, bundles); Catalog::Release
// gives it back. A handle released to zero is invalid; its results may be gone. A failed operation holds
// nothing. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/catalog/Location.h"
#include "platform/engine/Object.h"

namespace catalog {

enum class OperationStatus { None, Succeeded, Failed };

class Operation;
using Handle = std::shared_ptr<Operation>;

class Operation : public std::enable_shared_from_this<Operation> {
 public:
  explicit Operation(std::string debugName) : debug_name_(std::move(debugName)) {}
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;

  const std::string& DebugName() const { return debug_name_; }
  bool IsDone() const { return status_ != OperationStatus::None; }
  OperationStatus Status() const { return status_; }
  float PercentComplete() const { return IsDone() ? 1.0f : 0.0f; }
  // False once released to zero references.
  bool IsValid() const { return refs_ > 0; }
  int ReferenceCount() const { return refs_; }

  // The loaded asset or the new instance; null when there is none (or it was destroyed).
  engine::Object* Result() const { return result_.Get(); }
  // The assets of a multi-asset load, in location order.
  std::vector<engine::Object*> Results() const;
  // The result of a location request.
  const std::vector<LocationPtr>& Locations() const { return locations_; }
  // The result of a content catalog load.
  const std::shared_ptr<ResourceLocator>& Locator() const { return locator_; }

  // The failure's text; "" when the operation did not fail.
  const std::string& OperationException() const { return exception_; }
  bool HasException() const { return !exception_.empty(); }

  // Runs `cb` when the operation completes (now when it is done).
  void OnCompleted(std::function<void(const Handle&)> cb);

  // ---- for the catalog's own code

  void SetResult(engine::Object* obj) { result_ = engine::Ref<engine::Object>(obj); }
  void AddResult(engine::Object* obj) { results_.emplace_back(obj); }
  void SetLocations(std::vector<LocationPtr> locs) { locations_ = std::move(locs); }
  void SetLocator(std::shared_ptr<ResourceLocator> l) { locator_ = std::move(l); }
  // Frees something the operation holds when it is released (or at once when it already is).
  void Hold(std::function<void()> release);
  void Succeed();
  void Fail(std::string exception);
  void AddRef() { ++refs_; }
  // Returns true when this released the last reference.
  bool ReleaseRef();

 private:
  void Complete(OperationStatus s);
  void FreeHeld();

  std::string debug_name_;
  OperationStatus status_ = OperationStatus::None;
  int refs_ = 1;
  engine::Ref<engine::Object> result_;
  std::vector<engine::Ref<engine::Object>> results_;
  std::vector<LocationPtr> locations_;
  std::shared_ptr<ResourceLocator> locator_;
  std::string exception_;
  std::vector<std::function<void(const Handle&)>> callbacks_;
  std::vector<std::function<void()>> held_;
};

}  // namespace catalog
