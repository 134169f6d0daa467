// The engine's bridge to the Java side: calls of static and instance methods by class path, name and
// JNI signature, and messages that the Java side sends to native objects by name.
//
// Every call is checked before it reaches Java: the signature must parse and fit the arguments (and the
// wanted result). A mismatch, a class, method or field that is not found, and a Java exception are
// logged and the call yields no value (the result type's default); nothing throws and nothing crashes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/jni/Value.h"

namespace jni {

struct Result {
  bool ok = false;
  Value value;
};

// One checked call as the backends see it.
struct Invocation {
  enum class Form { Static, Instance, StaticField };
  Form form = Form::Static;
  std::string_view cls;            // class path ("a/b/C"); for Instance the target's declared class
  const Object* target = nullptr;  // Instance only
  std::string_view member;
  std::string_view sig;
  std::span<const Kind> arg_kinds;
  Kind ret = Kind::Void;
  std::span<const Value> args;

  std::string Describe() const;  // "a/b/C.name(I)V", for logs
};

// The engine's Java player class, as the app's Java side names it: it holds the static field
// "currentActivity" and the native message entry point (JniBridge.h).
inline constexpr std::string_view kPlayerClass = "zv/engine/EnginePlayer";

// A message from the Java side: the receiver's name, the handler's name and one text.
struct Message {
  std::string target;
  std::string method;
  std::string text;
};

class Bridge {
 public:
  using Handler = std::function<void(const std::string& text)>;
  using Handlers = std::map<std::string, Handler, std::less<>>;

  Bridge();
  virtual ~Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Type-erased calls. A void result of a non-void method is allowed (the value is dropped).
  Result InvokeStatic(std::string_view cls, std::string_view method, std::string_view sig,
                      std::span<const Value> args);
  Result Invoke(const Object& target, std::string_view method, std::string_view sig,
                std::span<const Value> args);
  Result GetStaticField(std::string_view cls, std::string_view field, std::string_view sig);

  // Typed calls: R is void, bool, int32_t, int64_t, std::string, std::optional<std::string>, Object or
  // Value; arguments are bool, 32- and 64-bit integers (for I and J exactly), texts, Object or nullptr.
  template <class R = void, class... A>
  R CallStatic(std::string_view cls, std::string_view method, std::string_view sig, const A&... args) {
    const Value values[] = {ToValue(args)..., Value{}};
    return FromResult<R>(
        Run(Invocation{Invocation::Form::Static, cls, nullptr, method, sig, {}, {}, {values, sizeof...(A)}},
            Want<R>()));
  }
  template <class R = void, class... A>
  R Call(const Object& target, std::string_view method, std::string_view sig, const A&... args) {
    const Value values[] = {ToValue(args)..., Value{}};
    return FromResult<R>(
        Run(Invocation{Invocation::Form::Instance, {}, &target, method, sig, {}, {}, {values, sizeof...(A)}},
            Want<R>()));
  }
  template <class R>
  R GetStatic(std::string_view cls, std::string_view field, std::string_view sig) {
    return FromResult<R>(
        Run(Invocation{Invocation::Form::StaticField, cls, nullptr, field, sig, {}, {}, {}}, Want<R>()));
  }

  // Java-to-native messages. The Java side's calls are queued (Post, from any thread) and handed out on
  // the main thread: while an engine runs, by its frame (engine::Engine::Post), else by Pump. A message
  // goes to the first receiver registered under its target name that is still subscribed; no such
  // receiver, or no handler of that name, is logged and the message dropped. A throwing handler is
  // logged; the messages after it still arrive.
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&& o) noexcept;
    Subscription& operator=(Subscription&& o) noexcept;
    ~Subscription();
    void Reset();

   private:
    friend class Bridge;
    struct Registry;
    Subscription(std::weak_ptr<Registry> registry, uint64_t id) : registry_(std::move(registry)), id_(id) {}
    std::weak_ptr<Registry> registry_;
    uint64_t id_ = 0;
  };
  // Main thread. The receiver stays registered while the subscription lives.
  [[nodiscard]] Subscription AddReceiver(std::string target, Handlers handlers);
  // Any thread.
  void Post(Message message);
  // Main thread. Delivers the messages that were queued here (no engine running) before the call, oldest
  // first (messages that handlers cause wait for the next pump); returns how many a handler took.
  size_t Pump();
  // Messages waiting for Pump.
  size_t PendingMessages() const;

  // The process's bridge for engine code that has no other way to reach it. Until one is set, an
  // unavailable bridge answers: every call is logged and yields no value.
  static Bridge& Current();
  // nullptr restores the unavailable bridge; the caller keeps ownership.
  static void SetCurrent(Bridge* bridge);

 protected:
  // Called with a checked invocation; logs its own failures.
  virtual Result Dispatch(const Invocation& call) = 0;

 private:
  template <class T>
  static Value ToValue(const T& v) {
    if constexpr (std::is_same_v<T, Value> || std::is_same_v<T, Object> || std::is_same_v<T, bool>)
      return v;
    else if constexpr (std::is_same_v<T, std::nullptr_t>)
      return std::monostate{};
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 4)
      return static_cast<int32_t>(v);
    else if constexpr (std::is_integral_v<T> && sizeof(T) == 8)
      return static_cast<int64_t>(v);
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
      return std::string(std::string_view(v));
    else
      static_assert(sizeof(T) == 0, "type cannot be passed to Java");
  }
  template <class R>
  static std::optional<Kind> Want() {
    if constexpr (std::is_void_v<R> || std::is_same_v<R, Value>)
      return std::nullopt;
    else {
      static_assert(KindOf<R>() != Kind::Unsupported, "type cannot be returned from Java");
      return KindOf<R>();
    }
  }
  template <class R>
  static R FromResult(Result r) {
    if constexpr (std::is_void_v<R>)
      return;
    else if constexpr (std::is_same_v<R, Value>)
      return std::move(r.value);
    else if constexpr (std::is_same_v<R, std::optional<std::string>>) {
      if (auto* s = std::get_if<std::string>(&r.value)) return std::move(*s);
      return std::nullopt;
    } else {
      if (auto* v = std::get_if<R>(&r.value)) return std::move(*v);
      return R{};
    }
  }

  Result Run(Invocation call, std::optional<Kind> want);

  mutable std::mutex queue_mu_;  // guards queue_
  std::vector<Message> queue_;
  std::shared_ptr<Subscription::Registry> registry_;
};

// A Java class by path, in the style of the engine's scripting API: Class("a/b/C").CallStatic<int>(...).
class Class {
 public:
  explicit Class(std::string path, Bridge& bridge = Bridge::Current())
      : path_(std::move(path)), bridge_(&bridge) {}
  const std::string& Path() const { return path_; }

  template <class R = void, class... A>
  R CallStatic(std::string_view method, std::string_view sig, const A&... args) const {
    return bridge_->CallStatic<R>(path_, method, sig, args...);
  }
  template <class R>
  R GetStatic(std::string_view field, std::string_view sig) const {
    return bridge_->GetStatic<R>(path_, field, sig);
  }

 private:
  std::string path_;
  Bridge* bridge_;
};

}  // namespace jni
