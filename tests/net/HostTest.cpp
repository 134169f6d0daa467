#include "net/BaseHost.h"

#include <gtest/gtest.h>

#include <thread>

#include "net/Trace.h"
#include "platform/engine/Log.h"

namespace {

using namespace Yorvu::Quorlin::SocketBase;

class TestHost : public BaseHost {
 public:
  TestHost(int s = 8192, int m = 1024) : BaseHost(s, m) {}
  ~TestHost() override { Shutdown(); }
};

TEST(BaseHost, ConstructorChecksNameTheParameter) {
  struct Case {
    int socket, message;
    const char* param;
  } cases[] = {{0, 1, "socketBufferSize"}, {-5, 0, "socketBufferSize"}, {1, 0, "messageBufferSize"}, {1, -1, "messageBufferSize"}};
  for (auto& c : cases) {
    try {
      TestHost h(c.socket, c.message);
      FAIL() << c.param;
    } catch (const ArgumentOutOfRangeException& e) {
      EXPECT_EQ(e.ParamName(), c.param);
    }
  }
  TestHost ok(1, 1);
  EXPECT_EQ(ok.SocketBufferSize(), 1);
  EXPECT_EQ(ok.MessageBufferSize(), 1);
}

TEST(BaseHost, ConnectionIdsStartAt1001) {
  TestHost h;
  EXPECT_EQ(h.NextConnectionID(), 1001);
  EXPECT_EQ(h.NextConnectionID(), 1002);
  EXPECT_EQ(h.GetConnectionByID(1001), nullptr);
}

TEST(BaseHost, UpdateRunsEachQueuedActionOnceInOrder) {
  TestHost h;
  std::vector<int> ran;
  h.Update();
  std::thread producer([&] {
    h.QueueMainThread([&] { ran.push_back(1); });
    h.QueueMainThread(nullptr);
    h.QueueMainThread([&] {
      ran.push_back(2);
      h.QueueMainThread([&] { ran.push_back(3); });  // waits for the next Update
    });
  });
  producer.join();
  h.Update();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  h.Update();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  h.Update();
  EXPECT_EQ(ran.size(), 3u);
}

TEST(BaseHost, ThrowingActionIsLoggedAndTheBatchGoesOn) {
  Log::Trace::ClearListenersForTest();
  Log::Trace::AddListener(std::make_shared<Log::EngineLogListener>());
  engine::LogCapture log;
  TestHost h;
  std::vector<int> ran;
  h.QueueMainThread([&] { ran.push_back(1); });
  h.QueueMainThread([] { throw std::runtime_error("action broke"); });
  h.QueueMainThread([&] { ran.push_back(3); });
  EXPECT_NO_THROW(h.Update());
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  EXPECT_EQ(log.Count("action broke"), 1u);
  Log::Trace::ClearListenersForTest();
}

TEST(BaseHost, DescriptorPoolOnlyWhenSwitchedOn) {
  TestHost h(8192, 512);
  SaeaPtr a = h.GetSocketAsyncEventArgs();
  EXPECT_EQ(a->Buffer.size(), 512u);
  EXPECT_EQ(a->Count, 512);
  h.ReleaseSocketAsyncEventArgs(a);
  EXPECT_EQ(h.PooledCount(), 0u) << "pool off: dropped";

  h._usePool = true;
  h.ReleaseSocketAsyncEventArgs(a);
  h.ReleaseSocketAsyncEventArgs(std::make_shared<SocketAsyncEventArgs>(100));
  EXPECT_EQ(h.PooledCount(), 1u) << "a buffer of another size is not pooled";
  EXPECT_EQ(h.GetSocketAsyncEventArgs(), a);
  EXPECT_NE(h.GetSocketAsyncEventArgs(), a);
}

}  // namespace
