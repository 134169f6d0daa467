// Static script helpers over engine objects. This file holds the socket debug operation and its switch,
// which belong to the socket stack (net/DebugStep.h) and are shown to scripts here; the other helpers of
// the type join it here.
#pragma once

#include <atomic>
#include <string_view>

#include "net/DebugStep.h"

class ZVMethodExtension {
 public:
  // The socket debug switch; off by default, set by scripts.
  static std::atomic<bool>& logSocketEv;

  // While the switch is on, one engine info line: "socket " + index + " " + name + " " + arg.
  // Safe from any thread.
  static void DebugSocket(int index, std::string_view name, std::string_view arg);
};
