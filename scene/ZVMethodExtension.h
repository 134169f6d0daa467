// Static script helpers over engine objects. This file holds the socket debug operation, which every
// layer of the socket stack calls from any thread; the other helpers of the type join it here.
#pragma once

#include <atomic>
#include <string_view>

class ZVMethodExtension {
 public:
  // Switch of the socket debug lines; off by default, set by scripts.
  static std::atomic<bool> logSocketEv;

  // While the switch is on, one engine info line: "socket " + index + " " + name + " " + arg.
  // Safe from any thread.
  static void DebugSocket(int index, std::string_view name, std::string_view arg);

  // Lets callers skip building an argument text that would not be written.
  static bool SocketLogOn() { return logSocketEv.load(std::memory_order_relaxed); }
};
