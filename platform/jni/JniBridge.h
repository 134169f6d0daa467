// The bridge over a real Java VM (JNI 1.6, as on Android and OpenJDK).
//
// Calls come from any thread: a thread the VM does not know is attached (as a daemon, detached when the
// thread ends). Each call runs in its own local frame, so every local reference it makes is released
// before it returns; object results are held as global references by Object handles. Texts cross as
// UTF-16. A pending Java exception is cleared and logged after every JNI function that may raise one.
//
// Java-to-native: the bridge registers the static native method
//   void nativeSendMessage(String target, String method, String text)
// on the engine's Java player class; the Java side calls it from any thread and the message is queued
// for Pump on the main thread. One live JniBridge per process receives them (the newest).
#pragma once

#include <jni.h>

#include <string>

#include "platform/jni/Bridge.h"

namespace jni {

class JniBridge final : public Bridge {
 public:
  struct Options {
    // The engine's Java player class: holds "currentActivity" and the message entry point.
    std::string player_class{kPlayerClass};
  };

  // vm must outlive the bridge and every Object it hands out. A player class that is not found is
  // logged and leaves messages off.
  explicit JniBridge(JavaVM* vm) : JniBridge(vm, Options()) {}
  JniBridge(JavaVM* vm, Options options);
  ~JniBridge() override;

  bool ReceivesMessages() const { return receives_messages_; }
  const Options& options() const { return options_; }

  // The calling thread's environment, attaching the thread when needed; null (logged) when that fails.
  static JNIEnv* EnvForThisThread(JavaVM* vm);

 protected:
  Result Dispatch(const Invocation& call) override;

 private:
  JavaVM* vm_;
  Options options_;
  bool receives_messages_ = false;
};

// Java String <-> UTF-8 through UTF-16 code units. ToJava returns a local reference, or null after
// logging and clearing the exception; FromJava reads null as none.
jstring ToJava(JNIEnv* env, std::string_view text);
std::optional<std::string> FromJava(JNIEnv* env, jstring text);

// Clears a pending Java exception and returns its toString() (none when nothing was pending).
std::optional<std::string> TakeException(JNIEnv* env);

}  // namespace jni
