// Two socket-side producers queue network events while the main thread drains them into a script
// function, seven a frame; with a small byte bound the queue also holds and resumes the client's
// receiving as it fills and drains.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "bindings/Bindings.h"
#include "host/LuaModule.h"
#include "net/Packet.h"
#include "net/Trace.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Settings.h"
#include "platform/script/State.h"
#include "tests/support/TempDir.h"

namespace {

using Yorvu::Quorlin::SocketBase::Packet;

// Runs one round of 3000 events from each producer. Given a byte bound, it also demands that
// receiving was held at some time.
void TwoProducersAndTheDrain(std::optional<int64_t> queueBytes) {
  testing_support::TempDir dir;
  engine::Settings::Set("engine.data_path", dir.str() + "/data");
  if (queueBytes) engine::Settings::Set("host.net_queue_bytes", *queueBytes);
  {
    // The inner scope ends the engine and the state before the listeners and settings are cleared
    // below.
    engine::Engine eng;
    auto* module = engine::GameObject::Create("LuaModule")->AddComponent<host::LuaModule>();
    module->InitSocket();
    script::State state;
    bindings::RegisterPacket(state);
    // Order is checked for each node separately, because the two producers may interleave in any
    // way. Packets go through the same function, with their command as the sequence number.
    state.DoString(R"(
      count, last, ordered = 0, {}, true
      function onConnect(node, seq)
        count = count + 1
        seq = tonumber(seq)
        if last[node] and seq <= last[node] then ordered = false end
        last[node] = seq
      end
      function onReceive(node, pak) onConnect(node, pak.cmd) end
    )");
    module->SetOnConnect(script::Function(state.Global("onConnect")));
    module->SetOnReceive(script::Function(state.Global("onReceive")));

    constexpr int kPerProducer = 3000;
    // Lets both threads begin together, so that their calls overlap.
    std::atomic<bool> go{false};
    auto produce = [&](const std::string& node, bool packets) {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < kPerProducer; ++i) {
        // The 3000 packets carry 40 bytes each, 120000 in all, far more than the 4096 of the
        // bounded run.
        if (packets)
          module->OnReceive(node, std::make_shared<Packet>(i, Yorvu::Quorlin::SocketBase::Bytes(40, 1)));
        else
          module->OnConnect(node, std::to_string(i));
      }
    };
    std::thread a(produce, "a", false), b(produce, "b", true);
    go = true;
    // Reads the script's counter and pops it again, leaving the stack as it was.
    auto count = [&] {
      lua_getglobal(state.L(), "count");
      int n = static_cast<int>(lua_tonumber(state.L(), -1));
      lua_pop(state.L(), 1);
      return n;
    };
    int frames = 0;
    int seen = 0;
    bool held = false;
    // The frame limit ends the loop if an event is lost.
    while (seen < 2 * kPerProducer && frames < 100000) {
      // Looked at before the frame, since draining may resume receiving.
      held = held || module->GetSocketClient()->ReceiveHeld();
      eng.RunFrame(0.001);
      ++frames;
      seen = count();
    }
    a.join();
    b.join();
    EXPECT_EQ(seen, 2 * kPerProducer);
    // 6000 events at seven a frame need at least 857 frames; fewer would mean that a frame
    // exceeded its budget.
    EXPECT_GE(frames, 2 * kPerProducer / host::LuaModule::kBudget);
    EXPECT_EQ(module->QueuedBytes(), 0u);
    if (queueBytes) {
      EXPECT_TRUE(held) << "the bound was reached";
    }
    EXPECT_FALSE(module->GetSocketClient()->ReceiveHeld()) << "drained, the client reads again";
    state.DoString("assert(ordered, 'events of one producer arrived out of order')");
    // The module holds functions of this state, so it quits before the state is disposed.
    module->OnApplicationQuit();
    state.Dispose();
  }
  Yorvu::Quorlin::SocketBase::Log::Trace::ClearListenersForTest();
  engine::Settings::Remove("engine.data_path");
  engine::Settings::Remove("host.net_queue_bytes");
}

TEST(NetQueueRaceTest, TwoProducersAndTheDrain) { TwoProducersAndTheDrain(std::nullopt); }

TEST(NetQueueRaceTest, TwoProducersFillingTheBoundAndTheDrain) { TwoProducersAndTheDrain(4096); }

}  // namespace
