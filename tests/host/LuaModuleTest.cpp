// The service module: the network event drain, its log texts, the client's life, text loading and the
// script surface.
#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <future>
#include <thread>

#include "host/LuaModule.h"
#include "net/Packet.h"
#include "net/Trace.h"
#include "platform/engine/Settings.h"
#include "platform/script/Binding.h"
#include "platform/script/Routines.h"
#include "tests/support/ComponentFixture.h"
#include "tests/support/HttpFaultServer.h"

namespace {

using host::LuaModule;
using namespace std::chrono_literals;
using Yorvu::Quorlin::SocketBase::Packet;
using Yorvu::Quorlin::SocketBase::Log::Trace;

class LuaModuleTest : public testing_support::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    Trace::ClearListenersForTest();
    script::RegisterRoutines(state);
    script::Library<LuaModuleTest>(state, "", "TestHost")
        .Func<&InjectConnect>("InjectConnect")
        .Func<&ProduceOnThread>("ProduceOnThread");
    module = engine::GameObject::Create("LuaModule")->AddComponent<LuaModule>();
    ASSERT_EQ(Run(R"(
      module = LuaModule.GetInstance()
      function record(kind) return function(node, arg)
        if type(arg) == 'userdata' then arg = 'cmd' .. arg.cmd end
        note(kind .. ':' .. node .. ':' .. tostring(arg))
      end end
    )"), "");
  }
  void TearDown() override {
    ComponentTest::TearDown();
    Trace::ClearListenersForTest();
  }

  static void InjectConnect(const std::string& node) { LuaModule::instance->OnConnect(node, "true"); }
  // Queues a message from another thread, the way a socket thread does, and reports whether that
  // finished while the calling script function was still running.
  static bool ProduceOnThread(const std::string& node) {
    auto done = std::async(std::launch::async, [node] {
      LuaModule::instance->OnReceive(node, std::make_shared<Packet>(9, Yorvu::Quorlin::SocketBase::Bytes{}));
    });
    return done.wait_for(5s) == std::future_status::ready;
  }

  LuaModule* module = nullptr;
};

TEST_F(LuaModuleTest, TenEventsArriveAsSevenThenThreeOldestFirst) {
  module->InitSocket();
  ASSERT_EQ(Run("module:SetOnReceive(record('recv'))"), "");
  for (int i = 1; i <= 10; ++i)
    module->OnReceive("n" + std::to_string(i), std::make_shared<Packet>(i, Yorvu::Quorlin::SocketBase::Bytes{1}));
  Frame();
  EXPECT_EQ(Journal(), "recv:n1:cmd1 recv:n2:cmd2 recv:n3:cmd3 recv:n4:cmd4 recv:n5:cmd5 recv:n6:cmd6 recv:n7:cmd7");
  EXPECT_EQ(module->QueuedCount(), 3u);
  Frame();
  EXPECT_EQ(Journal(), "recv:n8:cmd8 recv:n9:cmd9 recv:n10:cmd10");
  Frame();
  EXPECT_EQ(Journal(), "");
}

TEST_F(LuaModuleTest, ConnectAndDisconnectResultsAndTheirLogTexts) {
  module->InitSocket();
  ASSERT_EQ(Run("module:SetOnConnect(record('connect')); module:SetOnDisconnect(record('disconnect'))"), "");
  struct Case {
    const char* name;
    std::function<void()> inject;
    std::string calls;
    std::vector<std::string> logged;     // in this order
    std::vector<std::string> notLogged;
  };
  const Case cases[] = {
      {"connected", [&] { module->OnConnect("game", "true"); }, "connect:game:true", {"OnConnect:game true"},
       {"Connect Failed & Unregister", "Disconnect & Unregister"}},
      {"connect failed", [&] { module->OnConnect("game", "false"); }, "connect:game:false",
       {"OnConnect:game false", "Connect Failed & Unregistergame"}, {"Disconnect & Unregister"}},
      {"disconnected", [&] { module->OnDisconnect("game", "peer closed"); }, "disconnect:game:peer closed",
       {"Disconnect & Unregistergame"}, {"Connect Failed & Unregister", "OnConnect:"}},
      {"disconnected without a reason", [&] { module->OnDisconnect("game", ""); }, "disconnect:game:",
       {"Disconnect & Unregistergame"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    c.inject();
    Frame();
    EXPECT_EQ(Journal(), c.calls);
    std::vector<std::string> infos = log.Texts(engine::LogLevel::Info);
    auto from = infos.begin();
    for (const std::string& text : c.logged) {
      from = std::find(from, infos.end(), text);
      EXPECT_NE(from, infos.end()) << "missing or out of order: " << text;
    }
    for (const std::string& text : c.notLogged) EXPECT_FALSE(log.Contains(text)) << text;
  }
}

TEST_F(LuaModuleTest, WithoutAScriptFunctionTheUnregisterStepsStillRun) {
  module->InitSocket();
  module->OnConnect("a", "false");
  module->OnDisconnect("b", "gone");
  module->OnReceive("c", std::make_shared<Packet>(1));
  Frame();
  EXPECT_TRUE(log.Contains("Connect Failed & Unregistera"));
  EXPECT_TRUE(log.Contains("Disconnect & Unregisterb"));
  EXPECT_EQ(module->QueuedCount(), 0u);
}

// A port that accepts connections (the kernel completes them from the backlog).
struct Listener {
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor{io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
  int port() { return acceptor.local_endpoint().port(); }
};

TEST_F(LuaModuleTest, AFailedConnectAndADisconnectUnregisterTheNode) {
  module->InitSocket();
  auto client = module->GetSocketClient();
  uint16_t closed;
  {
    Listener l;
    closed = static_cast<uint16_t>(l.port());
  }
  ASSERT_TRUE(client->RegisterServerNode("refused", "127.0.0.1", closed));
  Listener live;
  ASSERT_TRUE(client->RegisterServerNode("live", "127.0.0.1", live.port()));
  ASSERT_EQ(Run("module:SetOnConnect(record('connect'))"), "");
  std::string calls;
  for (int i = 0; i < 500 && calls.find("connect:refused:false") == std::string::npos; ++i) {
    Frame();
    calls += Journal() + " ";
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_NE(calls.find("connect:refused:false"), std::string::npos) << calls;
  EXPECT_TRUE(log.Contains("Connect Failed & Unregisterrefused"));
  for (int i = 0; i < 500 && calls.find("connect:live:true") == std::string::npos; ++i) {
    Frame();
    calls += Journal() + " ";
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(client->GetAllNodeNames(), std::vector<std::string>{"live"});
  module->OnDisconnect("live", "test");
  Frame();
  EXPECT_TRUE(client->GetAllNodeNames().empty());
}

TEST_F(LuaModuleTest, EventsInjectedDuringTheDrainJoinItWhileBudgetRemains) {
  module->InitSocket();
  ASSERT_EQ(Run(R"(
    module:SetOnConnect(function(node, result)
      calls[#calls + 1] = node
      if node == 'a' then TestHost.InjectConnect('injected') end
    end)
  )"), "");
  for (const char* n : {"a", "b", "c", "d", "e", "f"}) module->OnConnect(n, "true");
  Frame();
  EXPECT_EQ(Journal(), "a b c d e f injected");

  for (const char* n : {"a", "b", "c", "d", "e", "f", "g"}) module->OnConnect(n, "true");
  Frame();
  EXPECT_EQ(Journal(), "a b c d e f g");
  Frame();
  EXPECT_EQ(Journal(), "injected");
}

TEST_F(LuaModuleTest, ScriptsInjectThroughTheBoundHandlers) {
  module->InitSocket();
  ASSERT_EQ(Run(R"(
    module:SetOnReceive(record('recv'))
    module:SetOnDisconnect(record('disconnect'))
    module:OnReceive('x', Yorvu.Quorlin.SocketBase.Packet.New(5))
    module:OnDisconnect('x', 'bye')
  )"), "");
  Frame();
  EXPECT_EQ(Journal(), "recv:x:cmd5 disconnect:x:bye");
}

// The queue lock is not held while a script function runs: a socket thread can queue meanwhile.
TEST_F(LuaModuleTest, SocketThreadsQueueWhileAScriptFunctionRuns) {
  module->InitSocket();
  ASSERT_EQ(Run(R"(
    module:SetOnConnect(function(node) calls[#calls + 1] = 'queued meanwhile: ' .. tostring(TestHost.ProduceOnThread('t')) end)
    module:SetOnReceive(record('recv'))
  )"), "");
  module->OnConnect("game", "true");
  Frame();
  EXPECT_EQ(Journal(), "queued meanwhile: true recv:t:cmd9");
}

TEST_F(LuaModuleTest, AScriptErrorEndsTheFramesDrainAndTheRestWaits) {
  module->InitSocket();
  ASSERT_EQ(Run(R"(
    module:SetOnConnect(function(node, result)
      calls[#calls + 1] = node
      if node == 'bad' then error('script failure') end
    end)
  )"), "");
  module->OnConnect("a", "true");
  module->OnConnect("bad", "false");
  module->OnConnect("c", "true");
  module->OnConnect("d", "true");
  Frame();
  EXPECT_EQ(Journal(), "a bad");
  EXPECT_TRUE(log.Contains("script failure"));
  EXPECT_FALSE(log.Contains("Connect Failed & Unregisterbad"));
  EXPECT_EQ(module->QueuedCount(), 2u);
  Frame();
  EXPECT_EQ(Journal(), "c d");
}

TEST_F(LuaModuleTest, NothingIsDeliveredBeforeInitSocketOrAfterQuit) {
  ASSERT_EQ(Run("module:SetOnConnect(record('connect'))"), "");
  module->OnConnect("early", "true");
  Frame();
  EXPECT_EQ(Journal(), "");
  EXPECT_EQ(module->QueuedCount(), 1u);
  EXPECT_EQ(module->GetSocketClient(), nullptr);

  module->InitSocket();
  Frame();
  EXPECT_EQ(Journal(), "connect:early:true");

  module->OnApplicationQuit();
  EXPECT_EQ(module->GetSocketClient(), nullptr);
  module->OnConnect("late", "true");
  Frame();
  EXPECT_EQ(Journal(), "");
  EXPECT_EQ(module->QueuedCount(), 1u);
}

TEST_F(LuaModuleTest, ASecondInitSocketDoublesTheTraceAndKeepsBothClientsWired) {
  module->InitSocket();
  auto first = module->GetSocketClient();
  Trace::Info("trace line one");
  EXPECT_EQ(log.Count("trace line one"), 1u);
  module->InitSocket();
  auto second = module->GetSocketClient();
  EXPECT_NE(first, second);
  Trace::Info("trace line two");
  EXPECT_EQ(log.Count("trace line two"), 2u);

  ASSERT_EQ(Run("module:SetOnConnect(record('connect'))"), "");
  first->OnConnect("from-first", "true");
  second->OnConnect("from-second", "true");
  Frame();
  EXPECT_EQ(Journal(), "connect:from-first:true connect:from-second:true");
}

TEST_F(LuaModuleTest, LoadTextFileCallsBackWithTheTextOrLogsTheError) {
  testing_support::WriteFile(dir / "ver.txt", "7.0.1");
  ASSERT_EQ(Run(R"(
    ok = LuaModule.LoadTextFile('file://)" + dir.str() + R"(/ver.txt', function(text) loaded = text end)
    bad = LuaModule.LoadTextFile('file://)" + dir.str() + R"(/none.txt', function(text) loaded_bad = true end)
    quiet = LuaModule.LoadTextFile('file://)" + dir.str() + R"(/ver.txt', nil)
    ok:Start(); bad:Start(); quiet:Start()
  )"), "");
  for (int i = 0; i < 500 && Eval("ok.isDone and bad.isDone and quiet.isDone") != "true"; ++i) {
    Frame();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(Eval("loaded"), "7.0.1");
  EXPECT_EQ(Eval("loaded_bad"), "nil");
  auto errors = log.Texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("none.txt"), std::string::npos);
  EXPECT_NE(RunError("ok:Start()").find("already started"), std::string::npos);
}

TEST_F(LuaModuleTest, LoadTextFileIsBoundedAndTimesOut) {
  testing_support::HttpFaultServer server;
  testing_support::Resource endless;
  endless.body = "text ";
  endless.mode = testing_support::Mode::Endless;  // a 200 without a length that never ends
  server.Serve("/endless", endless);
  testing_support::Resource stalled;
  stalled.body = std::string(1000, 's');
  stalled.mode = testing_support::Mode::Stall;
  stalled.cutAfter = 10;
  server.Serve("/stalled", stalled);
  testing_support::WriteFile(dir / "long.txt", std::string(100001, 'l'));
  testing_support::WriteFile(dir / "full.txt", std::string(100000, 'f'));
  engine::Settings::Set("host.text_max_bytes", int64_t{100000});
  engine::Settings::Set("engine.web_read_timeout_ms", int64_t{1000});

  const struct {
    const char* name;
    std::string uri;
    const char* error;  // nullptr: the callback gets the text
  } cases[] = {
      {"an endless body", server.Url("/endless"), "is longer than 100000 bytes"},
      {"a stalled body", server.Url("/stalled"), "too slow"},
      {"a file over the bound", "file://" + dir.str() + "/long.txt", "is longer than 100000 bytes"},
      {"a file of exactly the bound", "file://" + dir.str() + "/full.txt", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    ASSERT_EQ(Run("got = nil; r = LuaModule.LoadTextFile('" + c.uri + "', function(text) got = #text end); r:Start()"),
              "");
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (Eval("r.isDone") != "true" && std::chrono::steady_clock::now() < deadline) {
      Frame();
      std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(Eval("r.isDone"), "true") << "the routine never ended";
    const auto errors = log.Texts(engine::LogLevel::Error);
    if (c.error) {
      EXPECT_EQ(Eval("got"), "nil");
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    } else {
      EXPECT_EQ(Eval("got"), "100000");
      EXPECT_TRUE(errors.empty());
    }
  }
  engine::Settings::Remove("host.text_max_bytes");
  engine::Settings::Remove("engine.web_read_timeout_ms");
}

TEST_F(LuaModuleTest, ScriptSurface) {
  testing_support::WriteFile(dir / "files/a.txt", "a");
  testing_support::WriteFile(dir / "files/b.lua", "b");
  testing_support::WriteFile(dir / "files/sub/c.txt", "c");
  const std::string root = dir.str();
  struct Case {
    const char* name;
    std::string code;
    std::string result;
  };
  const Case cases[] = {
      {"GetInstance", "LuaModule.GetInstance() == module", "true"},
      {"IsDirExist", "tostring(LuaModule.IsDirExist('" + root + "/files')) .. tostring(LuaModule.IsDirExist('" + root +
                         "/files/a.txt'))", "truefalse"},
      {"GetFiles lists the folder itself", "table.concat(LuaModule.GetFiles('" + root + "/files', '*.txt'), ',')",
       root + "/files/a.txt"},
      {"lockReadZip is a read-write text", "(function() LuaModule.lockReadZip = 'busy'; return LuaModule.lockReadZip end)()",
       "busy"},
      {"no client before InitSocket", "module:GetSocketClient()", "nil"},
      {"UnpackUseZipFile on a missing archive", "LuaModule.UnpackUseZipFile('" + root + "/none.zip', '" + root +
                                                    "/out', 'assets/sdata;assets/config', '')", "false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Eval(c.code), c.result);
  }
  EXPECT_TRUE(log.Contains("解压出错:"));
  EXPECT_EQ(Run("LuaModule.DeleteFile('" + root + "/files/a.txt')"), "");
  EXPECT_EQ(Run("LuaModule.DeleteFile('" + root + "/files/sub', true)"), "");
  EXPECT_EQ(Eval("#LuaModule.GetFiles('" + root + "/files', '*')"), "1");

  struct ErrorCase {
    const char* name;
    std::string code;
    std::string error;  // the start of the error text
  };
  const ErrorCase errors[] = {
      {"DeleteFile with three arguments", "LuaModule.DeleteFile('a', true, 1)", "invalid arguments to method: LuaModule.DeleteFile"},
      {"DeleteFile without arguments", "LuaModule.DeleteFile()", "invalid arguments to method: LuaModule.DeleteFile"},
      {"UnpackFiles takes four texts", "LuaModule.UnpackFiles('a', 'b', 'c')", "wrong number of arguments to method: LuaModule.UnpackFiles"},
      {"UnpackFiles raises on a missing archive", "LuaModule.UnpackFiles('" + root + "/none.zip', '" + root + "/o', '', '')",
       "cannot open zip archive " + root + "/none.zip"},
      {"GetFiles on a missing folder", "LuaModule.GetFiles('" + root + "/nowhere', '*')", ""},
      {"SetOnConnect takes a function or nil", "module:SetOnConnect(5)", "bad argument #2 to method: LuaModule.SetOnConnect"},
  };
  for (const ErrorCase& e : errors) {
    SCOPED_TRACE(e.name);
    std::string err = RunError(e.code);
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(err.rfind(e.error, 0), 0u) << err;
  }
  EXPECT_EQ(Run("module:SetOnConnect(nil)"), "");
}

}  // namespace
