// A quit raised on other threads while the main thread runs scripts: the interrupt hook reads it as
// the threads write it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/engine/QuitSignal.h"
#include "platform/script/State.h"

namespace {

TEST(InterruptRace, QuitRaisedOnOtherThreadsStopsEachLoop) {
  script::State state;
  for (int round = 0; round < 20; ++round) {
    std::atomic<bool> running{false};
    std::vector<std::thread> raisers;
    for (int t = 0; t < 2; ++t) {
      raisers.emplace_back([&] {
        while (!running) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        engine::QuitSignal::Raise();
      });
    }
    running = true;
    std::string error;
    try {
      state.DoString("local n = 0 while true do n = n + 1 end");
    } catch (const std::exception& e) {
      error = e.what();
    }
    for (auto& t : raisers) t.join();
    engine::QuitSignal::Clear();
    ASSERT_NE(error.find("interrupted"), std::string::npos) << error;
  }
}

}  // namespace
