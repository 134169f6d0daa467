// Loom: the cap on running work items, and main-thread actions now and after a delay.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "content/Loom.h"
#include "platform/engine/Log.h"
#include "tests/support/ContentFixture.h"

namespace content_test {

using namespace testing_support;

namespace {

using content::Loom;

class LoomTest : public ContentFixture {};

TEST_F(LoomTest, ANinthItemWaitsForARunningOneToEnd) {
  std::mutex mu;  // guards open, running, most
  std::condition_variable cv;
  bool open = false;
  int running = 0, most = 0;
  // An item parks in the wait until open is set. Waiting gives up mu, so the other items can get
  // in, and most keeps the highest number inside at one time.
  auto item = [&] {
    std::unique_lock lock(mu);
    most = std::max(most, ++running);
    cv.wait(lock, [&] { return open; });
    --running;
  };
  for (int i = 0; i < Loom::maxThreads; ++i) Loom::RunAsync(item);
  // This has to be a thread of its own, started first: the extra RunAsync below blocks the test's
  // thread, and no item can end before open is set.
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::lock_guard lock(mu);
    open = true;
    cv.notify_all();
  });
  const auto start = std::chrono::steady_clock::now();
  Loom::RunAsync(item);  // blocks until one of the eight ends
  const auto waited = std::chrono::steady_clock::now() - start;
  opener.join();
  // The limit is 150 ms, not 200, because start is taken after opener was launched, so part of its
  // sleep may already be over.
  EXPECT_GE(waited, std::chrono::milliseconds(150));
  while (Loom::numThreads.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The loop above comes first because the items use locals of this test by reference, and the
  // last ones may still be running.
  EXPECT_LE(most, Loom::maxThreads);
  // A throwing item is swallowed and still gives its slot back.
  Loom::RunAsync([] { throw std::runtime_error("boom"); });
  while (Loom::numThreads.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(LoomTest, MainThreadActionsRunInOrderAndDelayedOnesWhenDue) {
  std::vector<std::string> ran;
  Loom::QueueOnMainThread([&] { ran.push_back("a"); });
  // Due at 0.5 s: the frames below add up to 0.1, 0.4 and 0.7 s, so it runs in the third one.
  Loom::QueueOnMainThread([&] { ran.push_back("late"); }, 0.5f);
  Loom::QueueOnMainThread([&] { throw std::runtime_error("bad action"); });
  Loom::QueueOnMainThread([&] { ran.push_back("b"); });
  // Joined before the first frame, so this action is surely the last one queued.
  std::thread other([&] { Loom::QueueOnMainThread([&] { ran.push_back("from a worker"); }); });
  other.join();
  EXPECT_TRUE(ran.empty()) << "actions run in a frame, not when queued";
  engine::LogCapture log;
  Frame(0.1);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "from a worker"}));
  EXPECT_TRUE(log.Contains("bad action"));
  Frame(0.3);
  EXPECT_EQ(ran.size(), 3u);
  Frame(0.3);
  EXPECT_EQ(ran.back(), "late");
  ASSERT_NE(Loom::Current(), nullptr);
  EXPECT_EQ(Loom::Current()->gameObject()->GetName(), "Loom");
}

TEST_F(LoomTest, ADisabledInstanceIsNotReplaced) {
  Loom* first = Loom::Current();
  ASSERT_NE(first, nullptr);
  first->SetEnabled(false);
  EXPECT_EQ(Loom::Current(), nullptr);
  bool ran = false;
  Loom::QueueOnMainThread([&] { ran = true; });
  Frame();
  EXPECT_FALSE(ran) << "no instance drains the queue";
}

}  // namespace
}  // namespace content_test
