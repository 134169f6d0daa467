// The socket debug switch and its line writer, through which every layer of the stack writes its step
// traces. Scripts see them as ZVMethodExtension.logSocketEv and ZVMethodExtension.DebugSocket. An
// argument given as a function is built only while the switch is on, so the steps cost nothing when off.
#pragma once

#include <atomic>
#include <concepts>
#include <string_view>
#include <utility>

namespace Yorvu::Quorlin::SocketBase {

class SocketDebug {
 public:
  // The switch; off by default, set by scripts.
  static std::atomic<bool> on;

  // Lets callers skip building an argument text that would not be written.
  static bool On() { return on.load(std::memory_order_relaxed); }

  // While the switch is on, one engine info line: "socket " + index + " " + name + " " + arg.
  // Safe from any thread.
  static void Line(int index, std::string_view name, std::string_view arg);
};

inline void DebugStep(int step, std::string_view name, std::string_view arg = {}) {
  SocketDebug::Line(step, name, arg);
}

template <std::invocable F>
void DebugStep(int step, std::string_view name, F&& arg) {
  if (SocketDebug::On()) SocketDebug::Line(step, name, std::forward<F>(arg)());
}

}  // namespace Yorvu::Quorlin::SocketBase
