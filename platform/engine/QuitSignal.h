// A quit asked for from outside the frame loop: the host program's signals and time limit. While one is
// pending, running scripts are stopped with a script error and main-thread waits on the network end
// early, so that the frame in progress returns and the quit can run. Engine::Quit clears it once the
// quit runs (the quit's own script calls are not stopped). Any thread; Raise and Pending are
// async-signal-safe.
#pragma once

namespace engine {

class QuitSignal {
 public:
  static void Raise();
  static bool Pending();
  static void Clear();
};

}  // namespace engine
