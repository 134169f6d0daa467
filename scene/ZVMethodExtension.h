// Static script helpers over engine objects. This file holds the socket debug operation and its switch,
// which belong to the socket stack (net/DebugStep.h) and are shown to scripts here; the other helpers of
// the type join it here.
#pragma once

#include <atomic>
#include <string_view>

#include "net/DebugStep.h"

namespace timeline {
class PlayableDirector;
}

class ZVMethodExtension {
 public:
  // The socket debug switch; off by default, set by scripts.
  static std::atomic<bool>& logSocketEv;

  // While the switch is on, one engine info line: "socket " + index + " " + name + " " + arg.
  // Safe from any thread.
  static void DebugSocket(int index, std::string_view name, std::string_view arg);

  // Timeline players: the speed of the root playable of the player's graph. Throws std::logic_error for
  // a player without a graph (before it plays or evaluates, or after it stopped), std::invalid_argument
  // for none.
  static void SetSpeed(timeline::PlayableDirector* director, double speed);
};
