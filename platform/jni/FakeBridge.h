// A recording stand-in for the Java side, for tests that start no VM. Calls are checked exactly as the
// real bridge checks them; those that pass are recorded and answered from a script of results.
// Thread-safe.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/jni/Bridge.h"

namespace jni {

class FakeBridge final : public Bridge {
 public:
  struct CallRecord {
    Invocation::Form form;
    std::string cls;  // for instance calls the class the target was made with
    Object target;
    std::string member;
    std::string sig;
    std::vector<Value> args;

    bool operator==(const CallRecord&) const = default;
  };

  // Every later call of cls.member (of that signature only, when sig is not empty) returns result. A
  // result that does not fit the member's return kind is logged and the call yields no value.
  void Script(std::string cls, std::string member, Value result, std::string sig = {});
  // Every later call of cls.member fails as if it were not found: logged, not recorded, no value.
  void Fail(std::string cls, std::string member);
  // A Java object of class cls, to hand out as a scripted result.
  Object NewObject(std::string cls);

  std::vector<CallRecord> Calls() const;
  void ClearCalls();

  // As the Java side's message call: queued until Pump, from any thread.
  void SendFromJava(std::string target, std::string method, std::string text) {
    Post(Message{std::move(target), std::move(method), std::move(text)});
  }

 protected:
  Result Dispatch(const Invocation& call) override;

 private:
  struct Scripted {
    std::string cls, member, sig;
    bool fail;
    Value result;
  };
  mutable std::mutex mu_;  // guards calls_ and scripted_
  std::vector<CallRecord> calls_;
  std::vector<Scripted> scripted_;  // newest last; the newest match wins
};

}  // namespace jni
