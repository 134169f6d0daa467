#include "platform/jni/FakeBridge.h"

#include "platform/engine/Log.h"

namespace jni {

using engine::Log;

namespace {

class FakeObject final : public ObjectRef {
 public:
  explicit FakeObject(std::string cls) : cls_(std::move(cls)) {}
  const std::string& ClassName() const override { return cls_; }

 private:
  std::string cls_;
};

// What Java returns when the test scripted nothing: zero, false or null.
Value ZeroOf(Kind kind) {
  switch (kind) {
    case Kind::Boolean:
      return false;
    case Kind::Int:
      return int32_t{0};
    case Kind::Long:
      return int64_t{0};
    default:
      return std::monostate{};
  }
}

}  // namespace

void FakeBridge::Script(std::string cls, std::string member, Value result, std::string sig) {
  std::lock_guard lock(mu_);
  scripted_.push_back({std::move(cls), std::move(member), std::move(sig), false, std::move(result)});
}

void FakeBridge::Fail(std::string cls, std::string member) {
  std::lock_guard lock(mu_);
  scripted_.push_back({std::move(cls), std::move(member), {}, true, {}});
}

Object FakeBridge::NewObject(std::string cls) { return Object(std::make_shared<FakeObject>(std::move(cls))); }

std::vector<FakeBridge::CallRecord> FakeBridge::Calls() const {
  std::lock_guard lock(mu_);
  return calls_;
}

void FakeBridge::ClearCalls() {
  std::lock_guard lock(mu_);
  calls_.clear();
}

Result FakeBridge::Dispatch(const Invocation& call) {
  if (call.form == Invocation::Form::Instance && !dynamic_cast<const FakeObject*>(call.target->Ref())) {
    Log::Error("JNI: object of another bridge passed to " + call.Describe());
    return {};
  }
  std::lock_guard lock(mu_);
  const Scripted* match = nullptr;
  for (auto it = scripted_.rbegin(); it != scripted_.rend(); ++it) {
    if (it->cls == call.cls && it->member == call.member && (it->sig.empty() || it->sig == call.sig)) {
      match = &*it;
      break;
    }
  }
  if (match && match->fail) {
    Log::Error("JNI: method not found: " + call.Describe());
    return {};
  }
  calls_.push_back(CallRecord{call.form, std::string(call.cls), call.target ? *call.target : Object(),
                              std::string(call.member), std::string(call.sig),
                              std::vector<Value>(call.args.begin(), call.args.end())});
  if (call.ret == Kind::Void) return Result{true, {}};
  if (!match) return Result{true, ZeroOf(call.ret)};
  if (!Fits(call.ret, match->result)) {
    Log::Error("JNI: scripted result " + Describe(match->result) + " does not fit " + call.Describe());
    return {};
  }
  return Result{true, match->result};
}

}  // namespace jni
