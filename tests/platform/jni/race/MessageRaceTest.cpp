// Java-side threads post messages and make calls while the main thread pumps and changes receivers.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/jni/FakeBridge.h"

namespace {

// Four threads each post 500 messages, alternating between receivers "B" and "A", while the main
// thread pumps the same bridge and keeps replacing or dropping the "B" receiver. The totals are
// judged after the join and one last pump, when nothing can be posted any more.
TEST(MessageRace, PostsAndCallsFromManyThreadsWhileTheMainThreadPumps) {
  constexpr int kThreads = 4, kEach = 500;
  jni::FakeBridge fake;
  std::atomic<int> started{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ++started;
      for (int i = 0; i < kEach; ++i) {
        fake.SendFromJava(i % 2 ? "A" : "B", "M", std::to_string(t));
        if (i % 50 == 0) (void)fake.CallStatic<int32_t>("a/B", "n", "()I");
      }
    });
  }
  // A plain int, so the handlers may only run inside Pump on the main thread.
  int got = 0;
  auto a = fake.AddReceiver("A", {{"M", [&](const std::string&) { ++got; }}});
  jni::Bridge::Subscription b;
  // Goes on for at least 200 rounds and until every thread has started, so the pumping overlaps
  // the posting.
  for (int round = 0; started < kThreads || round < 200; ++round) {
    if (round % 3 == 0)
      b = fake.AddReceiver("B", {{"M", [&](const std::string&) { ++got; }}});
    else
      b.Reset();
    fake.Pump();
  }
  for (auto& t : threads) t.join();
  b = fake.AddReceiver("B", {{"M", [&](const std::string&) { ++got; }}});
  fake.Pump();
  EXPECT_LE(got, kThreads * kEach);
  EXPECT_GE(got, kThreads * kEach / 2);  // every "A" message at least
  // Each thread calls at i = 0, 50, ... 450, which is 10 calls, so 40 in all.
  EXPECT_EQ(fake.Calls().size(), size_t{kThreads * (kEach / 50)});
}

}  // namespace
