// Posting to the main thread from other threads while frames run and while engines come and go.
#include <atomic>
#include <thread>

#include "tests/support/EngineFixture.h"

namespace engine_test {

using namespace engine;
using namespace testing_support;

namespace {

using PostRace = EngineFixture;

TEST_F(PostRace, FromTwoThreadsInPostingOrder) {
  constexpr int kPerThread = 2000;
  std::vector<int> seen;
  std::atomic<bool> go{false};
  auto producer = [&](int base) {
    while (!go) std::this_thread::yield();
    for (int i = 0; i < kPerThread; ++i) Engine::Post([&seen, v = base + i] { seen.push_back(v); });
  };
  std::thread a(producer, 0), b(producer, 100000);
  go = true;
  // Frames run while the threads post.
  while (seen.size() < 2u * kPerThread) Frame();
  a.join();
  b.join();
  Frame();
  ASSERT_EQ(seen.size(), 2u * kPerThread);
  // Each thread's actions run in its posting order.
  int last_a = -1, last_b = 99999;
  for (int v : seen) {
    int& last = v < 100000 ? last_a : last_b;
    EXPECT_EQ(v, last + 1);
    last = v;
  }
}

TEST(PostRaceRestart, PostWhileFramesRunAndEnginesRestart) {
  testing_support::TempDir dir;
  Settings::Set("engine.data_path", dir.str());
  std::atomic<bool> stop{false};
  std::atomic<int> ran{0};
  auto producer = [&] {
    while (!stop) Engine::Post([&ran] { ++ran; });
  };
  std::thread a(producer), b(producer);
  // At least five engines; more while no action has run yet (the producers may start late on a busy
  // machine).
  for (int round = 0; round < 5 || (ran.load() == 0 && round < 1000); ++round) {
    Engine engine;
    for (int i = 0; i < 50; ++i) engine.RunFrame(0.01);
  }
  stop = true;
  a.join();
  b.join();
  EXPECT_GT(ran.load(), 0);
}

}  // namespace
}  // namespace engine_test
