// The nesting of host -> script calls on this thread. A script that calls the host, which calls the
// script again, and so on without end (a string finder that reads a string) would overflow the C stack:
// every host call into a script counts one level while it runs, and past the bound the call is not
// made and the script error "C stack overflow" is raised instead, in the script that called the host.
// The bound is the setting keys::kMaxHostNesting (SettingsKeys.h), read when a state is made.
#pragma once

#include "platform/script/SettingsKeys.h"

namespace script {

class CallDepth {
 public:
  static constexpr const char* kOverflow = "C stack overflow";
  static constexpr int kDefaultLimit = static_cast<int>(keys::kMaxHostNesting.fallback);

  // Enters one level, unless the bound is reached (then overflow() is true and nothing is counted).
  CallDepth();
  ~CallDepth();
  CallDepth(const CallDepth&) = delete;
  CallDepth& operator=(const CallDepth&) = delete;

  bool overflow() const { return overflow_; }

  // At least 1.
  static void SetLimit(int limit);
  static int limit();
  // The levels entered on this thread now.
  static int depth();

 private:
  bool overflow_;
};

}  // namespace script
