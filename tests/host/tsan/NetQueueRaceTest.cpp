// Two socket-side producers queue network events while the main thread drains them into a script
// function, seven a frame.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "host/LuaModule.h"
#include "net/Trace.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Settings.h"
#include "platform/script/State.h"
#include "tests/support/TempDir.h"

namespace {

TEST(NetQueueRaceTest, TwoProducersAndTheDrain) {
  testing_support::TempDir dir;
  engine::Settings::Set("engine.data_path", dir.str() + "/data");
  {
    engine::Engine eng;
    auto* module = engine::GameObject::Create("LuaModule")->AddComponent<host::LuaModule>();
    module->InitSocket();
    script::State state;
    state.DoString(R"(
      count, last, ordered = 0, {}, true
      function onConnect(node, seq)
        count = count + 1
        seq = tonumber(seq)
        if last[node] and seq <= last[node] then ordered = false end
        last[node] = seq
      end
    )");
    module->SetOnConnect(script::Function(state.Global("onConnect")));

    constexpr int kPerProducer = 3000;
    std::atomic<bool> go{false};
    auto produce = [&](const std::string& node) {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < kPerProducer; ++i) module->OnConnect(node, std::to_string(i));
    };
    std::thread a(produce, "a"), b(produce, "b");
    go = true;
    auto count = [&] {
      lua_getglobal(state.L(), "count");
      int n = static_cast<int>(lua_tonumber(state.L(), -1));
      lua_pop(state.L(), 1);
      return n;
    };
    int frames = 0;
    int seen = 0;
    while (seen < 2 * kPerProducer && frames < 100000) {
      eng.RunFrame(0.001);
      ++frames;
      seen = count();
    }
    a.join();
    b.join();
    EXPECT_EQ(seen, 2 * kPerProducer);
    EXPECT_GE(frames, 2 * kPerProducer / host::LuaModule::kBudget);
    state.DoString("assert(ordered, 'events of one producer arrived out of order')");
    module->OnApplicationQuit();
    state.Dispose();
  }
  Yorvu::Quorlin::SocketBase::Log::Trace::ClearListenersForTest();
  engine::Settings::Remove("engine.data_path");
}

}  // namespace
