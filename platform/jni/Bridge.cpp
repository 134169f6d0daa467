/*
 * Carries calls from native code to Java and messages from Java back to native handlers. Outgoing
 * calls of every form meet in Run, which checks signature and arguments and only then hands them
 * to the virtual Dispatch; a bad call is logged and gives an empty Result. Incoming messages enter
 * through Post, go to the engine's main thread or wait for Pump, and are matched to a handler by
 * the registry's Deliver. A Subscription removes its receiver when it is reset or destroyed.
 */
#include "platform/jni/Bridge.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace jni {

using engine::Log;

struct Bridge::Subscription::Registry {
  struct Entry {
    uint64_t id;
    std::string target;
    // Shared so that Deliver can keep the map alive after unlocking, even if the handler it runs
    // removes its own receiver.
    std::shared_ptr<const Handlers> handlers;
  };
  std::mutex mu;  // guards entries and next_id
  std::vector<Entry> entries;
  // Starts at 1: an emptied Subscription holds 0, and Remove(0) matches nothing.
  uint64_t next_id = 1;

  void Remove(uint64_t id) {
    std::lock_guard lock(mu);
    std::erase_if(entries, [&](const Entry& e) { return e.id == id; });
  }

  // Main thread. True when a handler took the message.
  bool Deliver(const Message& m) {
    // Looked up per message: an earlier handler may have added or removed receivers.
    std::shared_ptr<const Handlers> handlers;
    {
      std::lock_guard lock(mu);
      for (const auto& e : entries) {
        // With two receivers of one name the earlier takes the message; the later gets its turn
        // once that one is removed.
        if (e.target == m.target) {
          handlers = e.handlers;
          break;
        }
      }
    }
    if (!handlers) {
      Log::Warning("JNI: no receiver named \"" + m.target + "\" for message " + m.method);
      return false;
    }
    auto it = handlers->find(m.method);
    if (it == handlers->end()) {
      Log::Warning("JNI: receiver \"" + m.target + "\" has no handler " + m.method);
      return false;
    }
    try {
      // Runs with mu released, so a handler may add or remove receivers without deadlock. One that
      // throws is logged and still counts as having taken the message.
      it->second(m.text);
    } catch (const std::exception& e) {
      Log::Exception("JNI: handler " + m.target + "." + m.method + " failed: " + e.what());
    } catch (...) {
      Log::Exception("JNI: handler " + m.target + "." + m.method + " failed");
    }
    return true;
  }
};

namespace {

// Stands in until the host installs a bridge (a desktop run has no Java side).
class UnavailableBridge final : public Bridge {
 protected:
  Result Dispatch(const Invocation& call) override {
    Log::Error("JNI: no Java VM for " + call.Describe());
    return {};
  }
};

UnavailableBridge& Unavailable() {
  static UnavailableBridge bridge;
  return bridge;
}

std::atomic<Bridge*> g_current{nullptr};

}  // namespace

// A method reads as "a/B.run(I)V", a field as "a/B.count:I".
std::string Invocation::Describe() const {
  std::string out(cls);
  out += '.';
  out += member;
  if (form == Form::StaticField) out += ':';
  out += sig;
  return out;
}

Bridge::Bridge() : registry_(std::make_shared<Subscription::Registry>()) {}

Bridge::~Bridge() {
  // Clears the current pointer only if it is still this bridge, so one installed since then stays.
  // A failed exchange overwrites its first argument, hence the local copy.
  Bridge* self = this;
  g_current.compare_exchange_strong(self, nullptr);
}

Bridge& Bridge::Current() {
  Bridge* b = g_current.load();
  return b ? *b : Unavailable();
}

void Bridge::SetCurrent(Bridge* bridge) { g_current.store(bridge); }

Result Bridge::InvokeStatic(std::string_view cls, std::string_view method, std::string_view sig,
                            std::span<const Value> args) {
  return Run(Invocation{Invocation::Form::Static, cls, nullptr, method, sig, {}, {}, args}, std::nullopt);
}

Result Bridge::Invoke(const Object& target, std::string_view method, std::string_view sig,
                      std::span<const Value> args) {
  return Run(Invocation{Invocation::Form::Instance, {}, &target, method, sig, {}, {}, args}, std::nullopt);
}

Result Bridge::GetStaticField(std::string_view cls, std::string_view field, std::string_view sig) {
  return Run(Invocation{Invocation::Form::StaticField, cls, nullptr, field, sig, {}, {}, {}}, std::nullopt);
}

Result Bridge::Run(Invocation call, std::optional<Kind> want) {
  // call.cls only views this string, so it must live until Dispatch returns.
  std::string cls_name;
  if (call.form == Invocation::Form::Instance) {
    if (!*call.target) {
      Log::Error("JNI: call on a null object: " + std::string(call.member) + std::string(call.sig));
      return {};
    }
    cls_name = call.target->ClassName();
    call.cls = cls_name;
  }
  std::vector<Kind> kinds;
  if (call.form == Invocation::Form::StaticField) {
    auto k = ParseFieldSignature(call.sig);
    if (!k || *k == Kind::Unsupported) {
      Log::Error("JNI: unusable field signature: " + call.Describe());
      return {};
    }
    call.ret = *k;
  } else {
    auto sig = ParseMethodSignature(call.sig);
    if (!sig) {
      Log::Error("JNI: malformed signature: " + call.Describe());
      return {};
    }
    if (sig->ret == Kind::Unsupported ||
        std::find(sig->args.begin(), sig->args.end(), Kind::Unsupported) != sig->args.end()) {
      Log::Error("JNI: signature has a type the bridge does not pass: " + call.Describe());
      return {};
    }
    // Equal counts make the indexing below valid. "(II)V" with one argument logs "takes 2
    // arguments, got 1".
    if (sig->args.size() != call.args.size()) {
      Log::Error("JNI: " + call.Describe() + " takes " + std::to_string(sig->args.size()) +
                 " arguments, got " + std::to_string(call.args.size()));
      return {};
    }
    for (size_t i = 0; i < call.args.size(); ++i) {
      if (!Fits(sig->args[i], call.args[i])) {
        Log::Error("JNI: argument " + std::to_string(i + 1) + " of " + call.Describe() + " must be " +
                   KindName(sig->args[i]) + ", got " + Describe(call.args[i]));
        return {};
      }
    }
    kinds = std::move(sig->args);
    call.arg_kinds = kinds;
    call.ret = sig->ret;
  }
  if (want && *want != call.ret) {
    Log::Error("JNI: " + call.Describe() + " returns " + KindName(call.ret) + ", not " + KindName(*want));
    return {};
  }
  return Dispatch(call);
}

Bridge::Subscription::Subscription(Subscription&& o) noexcept
    : registry_(std::move(o.registry_)), id_(std::exchange(o.id_, 0)) {}

Bridge::Subscription& Bridge::Subscription::operator=(Subscription&& o) noexcept {
  if (this != &o) {
    // Drops the receiver held so far before taking over the other's; without the self test,
    // assigning to itself would remove its own.
    Reset();
    registry_ = std::move(o.registry_);
    id_ = std::exchange(o.id_, 0);
  }
  return *this;
}

Bridge::Subscription::~Subscription() { Reset(); }

void Bridge::Subscription::Reset() {
  // The link is weak: once the registry is gone there is nothing to remove, and a second Reset
  // does nothing.
  if (auto r = registry_.lock()) r->Remove(id_);
  registry_.reset();
  id_ = 0;
}

Bridge::Subscription Bridge::AddReceiver(std::string target, Handlers handlers) {
  std::lock_guard lock(registry_->mu);
  uint64_t id = registry_->next_id++;
  registry_->entries.push_back(
      {id, std::move(target), std::make_shared<const Handlers>(std::move(handlers))});
  return Subscription(registry_, id);
}

void Bridge::Post(Message message) {
  // While an engine runs, the message joins its main-thread actions (delivered at the start of the next
  // frame, in order with everything else posted there); otherwise it waits here for Pump.
  auto shared = std::make_shared<const Message>(std::move(message));
  // The action holds the registry itself, so it can still run after this bridge is destroyed.
  if (engine::Engine::Post([registry = registry_, shared] { registry->Deliver(*shared); })) return;
  std::lock_guard lock(queue_mu_);
  queue_.push_back(*shared);
}

size_t Bridge::PendingMessages() const {
  std::lock_guard lock(queue_mu_);
  return queue_.size();
}

size_t Bridge::Pump() {
  std::vector<Message> batch;
  {
    std::lock_guard lock(queue_mu_);
    // Taken out in one swap, so handlers run without queue_mu_ and may call Post; what they queue
    // here waits for the next Pump.
    batch.swap(queue_);
  }
  size_t delivered = 0;
  // A true from Deliver adds 1: of three messages, one without a receiver, the result is 2. The
  // refused one is dropped, not queued again.
  for (const Message& m : batch) delivered += registry_->Deliver(m);
  return delivered;
}

}  // namespace jni
