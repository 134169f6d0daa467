// The service module against hostile servers on loopback: one that floods small frames (what waits for
// the main thread stays bounded, TCP holds the server up, and every packet arrives in order afterwards)
// and one that never reads (a send into it ends after the client's send time-out and the frames go on).
#include <gtest/gtest.h>

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <thread>

#include "host/LuaModule.h"
#include "net/Trace.h"
#include "tests/support/ComponentFixture.h"
#include "tests/support/DeafListener.h"

namespace {

using host::LuaModule;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Accepts one connection and writes `frames` response frames (type 1; body: the sequence number as a
// big-endian int32, then padding) as fast as the socket takes them.
class FloodServer {
 public:
  FloodServer(int frames, size_t bodySize) : frames_(frames), body_(bodySize) {
    acceptor_.set_option(asio::socket_base::send_buffer_size(16384));
    thread_ = std::thread([this] { Run(); });
  }
  ~FloodServer() {
    stop_ = true;
    thread_.join();
  }
  uint16_t Port() const { return acceptor_.local_endpoint().port(); }
  int Written() const { return written_; }

 private:
  void Run() {
    asio::ip::tcp::socket s(io_);
    acceptor_.non_blocking(true);
    asio::error_code ec;
    while (!stop_) {
      acceptor_.accept(s, ec);
      if (!ec) break;
      std::this_thread::sleep_for(1ms);
    }
    if (stop_) return;
    s.non_blocking(true);
    std::vector<uint8_t> frame(6 + body_);
    frame[0] = 0xAE;
    for (int k = 0; k < 4; ++k) frame[1 + k] = static_cast<uint8_t>(body_ >> (24 - 8 * k));
    frame[5] = 1;
    for (int i = 0; i < frames_ && !stop_; ++i) {
      for (int k = 0; k < 4; ++k) frame[6 + k] = static_cast<uint8_t>(static_cast<uint32_t>(i) >> (24 - 8 * k));
      size_t off = 0;
      while (off < frame.size() && !stop_) {
        size_t n = s.write_some(asio::buffer(frame.data() + off, frame.size() - off), ec);
        if (ec == asio::error::would_block) {
          std::this_thread::sleep_for(1ms);
        } else if (ec) {
          return;
        }
        off += n;
      }
      written_ = i + 1;
    }
  }

  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_{io_, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
  const int frames_;
  const size_t body_;
  std::atomic<bool> stop_{false};
  std::atomic<int> written_{0};
  std::thread thread_;
};

class NetFlowTest : public testing_support::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    Yorvu::Quorlin::SocketBase::Log::Trace::ClearListenersForTest();
  }
  void TearDown() override {
    engine::Settings::Remove("host.net_queue_bytes");
    ComponentTest::TearDown();
    Yorvu::Quorlin::SocketBase::Log::Trace::ClearListenersForTest();
  }
  LuaModule* MakeModule() {
    auto* m = engine::GameObject::Create("LuaModule")->AddComponent<LuaModule>();
    m->InitSocket();
    EXPECT_EQ(Run("module = LuaModule.GetInstance()"), "");
    return m;
  }
};

TEST_F(NetFlowTest, AFloodingServerIsHeldUpAndEveryPacketArrivesInOrder) {
  constexpr size_t kBound = 256 << 10;
  engine::Settings::Set("host.net_queue_bytes", static_cast<int64_t>(kBound));
  LuaModule* module = MakeModule();
  ASSERT_EQ(Run(R"(
    expect, wrong = 0, nil
    module:SetOnReceive(function(node, pak)
      local seq = pak:ReadInt()
      if seq ~= expect and not wrong then wrong = 'packet ' .. seq .. ' came where ' .. expect .. ' was due' end
      expect = expect + 1
    end)
  )"), "");
  auto delivered = [&] { return std::stoi(Eval("expect")); };

  // Far more than the socket buffers of both ends hold.
  constexpr int kFrames = 600000;
  FloodServer server(kFrames, 16);
  ASSERT_TRUE(module->GetSocketClient()->RegisterServerNode("flood", "127.0.0.1", server.Port()));

  // A few seconds of frames that each take seven events.
  size_t most = 0;
  const auto floodEnd = Clock::now() + 2500ms;
  while (Clock::now() < floodEnd) {
    most = std::max(most, module->QueuedBytes());
    Frame();
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_LE(most, kBound + 4096) << "what waits for the main thread stays near its bound";
  EXPECT_GE(most, kBound) << "the flood reached the bound";
  const int writtenMeanwhile = server.Written();
  EXPECT_LT(writtenMeanwhile, kFrames) << "the server is held up by flow control";
  EXPECT_LT(delivered(), writtenMeanwhile);

  // Draining goes on until everything is there, in order.
  const auto drainEnd = Clock::now() + 120s;
  while (delivered() < kFrames && Clock::now() < drainEnd) {
    for (int i = 0; i < 1000; ++i) Frame(0.001);
  }
  EXPECT_EQ(delivered(), kFrames);
  EXPECT_EQ(Eval("wrong"), "nil");
  EXPECT_EQ(module->QueuedBytes(), 0u);
  module->OnApplicationQuit();
}

TEST_F(NetFlowTest, ASendToAServerThatNeverReadsEndsAfterTheSendTimeoutAndFramesGoOn) {
  testing_support::DeafListener listener;
  LuaModule* module = MakeModule();
  ASSERT_EQ(Run(R"(
    module:SetOnConnect(function(node, result)
      note('connect:' .. result)
      if result ~= 'true' then return end
      local c, payload = module:GetSocketClient(), string.rep('x', 16384)
      for i = 1, 3000 do c:Send(node, 1, payload, nil) end
      note('sends returned')
    end)
    module:SetOnDisconnect(function(node, reason) note('disconnect:' .. node .. ':' .. reason) end)
  )"), "");
  ASSERT_TRUE(module->GetSocketClient()->RegisterServerNode("deaf", "127.0.0.1", listener.Port()));

  std::string journal;
  Clock::time_point blockedFrom{}, blockedTo{};
  const auto end = Clock::now() + 20s;
  while (journal.find("disconnect:") == std::string::npos && Clock::now() < end) {
    const auto before = Clock::now();
    Frame();
    const auto after = Clock::now();
    if (after - before > blockedTo - blockedFrom) {
      blockedFrom = before;
      blockedTo = after;
    }
    journal += Journal() + " ";
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_NE(journal.find("connect:true sends returned"), std::string::npos) << journal;
  EXPECT_NE(journal.find("disconnect:deaf:" + asio::error_code(asio::error::timed_out).message()), std::string::npos)
      << journal;
  // The one frame that sent waited the client's send time-out (5000 ms), not for ever.
  const auto blocked = std::chrono::duration_cast<std::chrono::milliseconds>(blockedTo - blockedFrom).count();
  EXPECT_GE(blocked, 4900);
  EXPECT_LT(blocked, 9000);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_TRUE(module->GetSocketClient()->GetAllNodeNames().empty());
  module->OnApplicationQuit();
}

}  // namespace
