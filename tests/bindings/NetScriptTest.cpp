// The socket types as scripts see them: Packet field by field, the client chain's surfaces and errors, a
// script's send reaching a real loopback peer, and the socket debug switch.
#include <gtest/gtest.h>

#include <asio.hpp>
#include <atomic>
#include <string>
#include <thread>

#include "bindings/Bindings.h"
#include "net/Trace.h"
#include "platform/engine/Log.h"
#include "scene/ZVMethodExtension.h"
#include "tests/support/ScriptFixture.h"
#include "tests/support/TempDir.h"

namespace {

// Scripts here use packets and clients through the short names P and C, and tests that need a
// lasting client keep it in the global c, which TearDown relies on. Base types are registered
// before the types derived from them.
class NetScriptTest : public testing_support::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    bindings::RegisterPacket(state);
    bindings::RegisterBaseHost(state);
    bindings::RegisterBaseSocketClient(state);
    bindings::RegisterPooledSocketClient(state);
    bindings::RegisterAsyncBinarySocketClient(state);
    bindings::RegisterEngineTypes(state);  // which ZVMethodExtension extends
    bindings::RegisterZVMethodExtension(state);
    ASSERT_EQ(Run("P = Yorvu.Quorlin.SocketBase.Packet C = Yorvu.Quorlin.Client.AsyncBinarySocketClient"), "");
  }
  // Collection runs twice because an object with a finalizer is finalized in one cycle and its
  // memory freed in a later one.
  void TearDown() override {
    // Clients made by scripts go with the state, before the checks of the fixture.
    Run("c = nil collectgarbage() collectgarbage()");
    // The switch is static, so a test that turns it on would change the logging of later tests.
    ZVMethodExtension::logSocketEv = false;
    ScriptTest::TearDown();
  }
};

// The checks are in the Lua file, and a failed one comes back as the error text.
TEST_F(NetScriptTest, PacketFieldByField) {
  const std::string script =
      testing_support::ReadFile(testing_support::SourceDir() / "tests/bindings/scripts/PacketFields.lua");
  EXPECT_EQ(Run(script), "");
}

TEST_F(NetScriptTest, SurfacesOfTheClientChain) {
  // With four arguments the first is the socket buffer size and the last the receive timeout; with
  // two, the second is the message buffer size and the receive timeout stays 3000. Connection ids
  // are 64-bit, hence 1001LL, while request ids are plain numbers. Unknown names and ids give
  // false or nil, and a send to an unknown node passes without an error. Fields that are not
  // exposed, such as rpos, read as nil.
  const EvalCase cases[] = {
      {"C.New().MillisecondsSendTimeout", "3000"},
      {"C.New().MessageBufferSize", "9192"},
      {"C.New(100, 200).MessageBufferSize", "200"},
      {"C.New(100, 200).MillisecondsReceiveTimeout", "3000"},
      {"C.New(1, 2, 3, 4).MillisecondsReceiveTimeout", "4"},
      {"C.New(1, 2, 3, 4).SocketBufferSize", "1"},
      {"C.New():NextConnectionID()", "1001LL"},
      {"C.New():NextRequestSeqID()", "1"},
      {"#C.New():GetAllNodeNames()", "0"},
      {"C.New():UnRegisterServerNode('x')", "false"},
      {"C.New():GetConnectionByID(1001LL)", "nil"},
      {"tostring(C.New())", "Yorvu.Quorlin.Client.AsyncBinarySocketClient"},
      {"tostring(P.New(1))", "Yorvu.Quorlin.SocketBase.Packet"},
      {"(function() local c = C.New() c._usePool = true return c._usePool end)()", "true"},
      {"C.New().GetSocketAsyncEventArgs ~= nil", "true"},
      {"(function() local c = C.New() c:Send('nobody', 1, 'x', nil) c:Send('nobody', P.New(1)) return 'ok' end)()", "ok"},
      {"P.New(1).rpos", "nil"},
      {"P.New(1).SentSize", "nil"},
  };
  ExpectEvals(cases);
}

TEST_F(NetScriptTest, ErrorsReachScripts) {
  // A packet is made either for writing or for reading, and using it the other way round is an
  // error. 65536 characters are one more than the length limit of a string. In
  // '\\0\\0\\0\\1\\0\\7' the first four bytes give a length of 1, below the minimum of 2. Node
  // addresses must be numeric, so 'localhost' is refused and not looked up.
  const struct {
    const char* code;
    const char* error;  // contained in the error text
  } cases[] = {
      {"P.New(1, 2, 3)", "invalid arguments to ctor method: Yorvu.Quorlin.SocketBase.Packet.New"},
      {"P.New({})", "invalid arguments to ctor method: Yorvu.Quorlin.SocketBase.Packet.New"},
      {"P.New(nil)", "payload"},
      {"P.New(1, nil):ReadByte()", "Object reference not set"},
      {"P.New('x'):WriteByte(1)", "Object reference not set"},
      {"P.New(1):WriteString(string.rep('a', 65536))", "longer than 65535"},
      {"P.New('\\0\\0\\0\\1\\0\\7'):ReadPacket()", "nested packet length below 2"},
      {"P.New(''):DeCompress()", "shorter than its header"},
      {"C.New(1, 2, 3)", "invalid arguments to ctor method: Yorvu.Quorlin.Client.AsyncBinarySocketClient.New"},
      {"C.New(0, 1)", "socketBufferSize"},
      {"C.New():Send('a')", "invalid arguments to method: Yorvu.Quorlin.Client.AsyncBinarySocketClient.Send"},
      {"C.New():Send(1, 'x', nil)", "Parameter 'key'"},
      {"C.New():Send(nil, P.New(1))", "Value cannot be null. (Parameter 'key')"},
      {"P.CompressGZip(nil)", "Value cannot be null. (Parameter 'raw')"},
      {"P.UnGZip(nil, 4)", "Value cannot be null. (Parameter 'gz')"},
      {"C.New():Send('n', P.New('read only'))", "Object reference not set"},
      {"C.New():RegisterServerNode('a', 'localhost', 80)", "An invalid IP address was specified."},
      {"C.New():RegisterServerNode('a', '127.0.0.1', 70000)", "Parameter 'port'"},
      {"C.New():UnRegisterServerNode('')", "Parameter 'name'"},
      {"Yorvu.Quorlin.Client.PooledSocketClient.New(nil)", "Parameter 'protocol'"},
      {"Yorvu.Quorlin.Client.PooledSocketClient.New(1, 2)",
       "invalid arguments to ctor method: Yorvu.Quorlin.Client.PooledSocketClient.New"},
      {"C.New().SocketBufferSize = 1", "read-only"},
  };
  for (const auto& c : cases) {
    const std::string e = RunError(c.code);
    // The expected text may stand anywhere in the error, as some rows name just the parameter at
    // its end.
    EXPECT_NE(e.find(c.error), std::string::npos) << c.code << "\n  gave: " << e;
  }
}

TEST_F(NetScriptTest, QueuedScriptFunctionsRunAtUpdate) {
  using Yorvu::Quorlin::SocketBase::Log::Trace;
  // Listeners are shared by the whole process. Clearing them first leaves the engine log as the
  // one listener, so the failure is counted once.
  Trace::ClearListenersForTest();
  Trace::AddListener(std::make_shared<Yorvu::Quorlin::SocketBase::Log::EngineLogListener>());
  engine::LogCapture log;
  // Queued functions wait for Update, so `before` is 0. The middle one raises an error, and the
  // third must still run: one failing action may not stop the rest of the queue.
  ASSERT_EQ(Run(R"(
    ran = {}
    c = C.New()
    c:QueueMainThread(function() ran[#ran + 1] = 'a' end)
    c:QueueMainThread(function() error('queued action failed') end)
    c:QueueMainThread(function() ran[#ran + 1] = 'c' end)
    before = #ran
    c:Update()
  )"), "");
  EXPECT_EQ(Eval("before"), "0");
  EXPECT_EQ(Eval("table.concat(ran, ',')"), "a,c");
  EXPECT_EQ(log.Count("queued action failed"), 1u) << "the failing action is logged";
  Trace::ClearListenersForTest();
}

TEST_F(NetScriptTest, ScriptSendReachesTheWire) {
  asio::io_context io;
  // Port 0 lets the system pick a free port, which is then read back for the script, so parallel
  // runs do not collide.
  asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  std::string port = std::to_string(acceptor.local_endpoint().port());
  std::string got;  // written by the peer before it sets `done`
  std::atomic<bool> done{false};
  // The peer accepts one connection and reads two frames. Failures land in ec, and the later steps
  // are then skipped, so no exception can leave the thread.
  std::thread peer([&] {
    asio::error_code ec;
    asio::ip::tcp::socket s(io);
    acceptor.accept(s, ec);
    // The connection may come up between the two sends of one round: frames before the first of a
    // round (payload 01 02 03) are skipped.
    auto frame = [&] {
      std::vector<uint8_t> head(5);
      if (!ec) asio::read(s, asio::buffer(head), ec);
      // A frame is a marker byte, a four-byte length with the high byte first, the payload and an
      // end marker. The size n + 1 used below takes in the end marker, and a length above 64 is
      // not read, so a garbled header cannot ask for a huge buffer.
      size_t n = ec ? 0 : (size_t{head[1]} << 24 | size_t{head[2]} << 16 | size_t{head[3]} << 8 | head[4]);
      std::vector<uint8_t> rest(ec || n > 64 ? 0 : n + 1);
      if (!ec) asio::read(s, asio::buffer(rest), ec);
      head.insert(head.end(), rest.begin(), rest.end());
      return std::string(head.begin(), head.end());
    };
    std::string first;
    // The frame with payload 01 02 03 is 5 + 3 + 1 = 9 bytes long, and the other one is 8, so the
    // length tells them apart.
    for (int i = 0; i < 3 && !ec && first.size() != 9; ++i) first = frame();
    if (!ec) got = first + frame();
    done = true;
  });
  // Registering the same name again must return false. These asserts run in Lua and show up as
  // error text.
  ASSERT_EQ(Run("c = C.New(8192, 65536, 5000, 5000) assert(c:RegisterServerNode('game', '127.0.0.1', " + port +
                ") == true) assert(c:RegisterServerNode('game', '127.0.0.1', " + port + ") == false)"),
            "");
  // Sends before the connection is up are dropped; keep sending until the peer has what it waits for.
  std::string sendError;
  // The loop gives up after 500 rounds of at least 5 ms, about 2.5 seconds, and ends early on a
  // script error.
  for (int i = 0; i < 500 && !done && sendError.empty(); ++i) {
    sendError = Run("c:Send('game', 7, '\\1\\2\\3', nil) local p = P.New(4) p:WriteUShort(0x0102) c:Send('game', p)");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!done) {
    // Wake the peer so that it can be joined: the client's Stop ends a blocked read, and a connect that
    // closes at once ends a blocked accept.
    Run("c:Stop()");
    asio::error_code ec;
    asio::ip::tcp::socket wake(io);
    wake.connect(acceptor.local_endpoint(), ec);
  }
  // The join comes before the checks: a failed ASSERT returns at once, and destroying a thread
  // that is still joinable ends the process. After it, `got` can be read without a race.
  peer.join();
  ASSERT_EQ(sendError, "");
  // The length 17 (9 + 8) is given because the text contains zero bytes, and a plain literal would
  // end at the first. The ushort 0x0102 arrives as 01 02, high byte first.
  EXPECT_EQ(got, std::string("\xAE\0\0\0\3\1\2\3\xAF\xAE\0\0\0\2\1\2\xAF", 17));
  EXPECT_EQ(Eval("c:GetAllNodeNames()[1]"), "game");
}

TEST_F(NetScriptTest, DebugSwitchIsSetFromScripts) {
  engine::LogCapture log;
  EXPECT_EQ(Eval("ZVMethodExtension.logSocketEv"), "false");
  ASSERT_EQ(Run("ZVMethodExtension.DebugSocket(3, 'default con', nil)"), "");
  ASSERT_EQ(Run("ZVMethodExtension.logSocketEv = true ZVMethodExtension.DebugSocket(3, 'default con', nil)"), "");
  // Comparing the whole list also proves that the call made with the switch off logged nothing.
  // The nil argument becomes empty text, which leaves the space at the end.
  EXPECT_EQ(log.Texts(engine::LogLevel::Info), std::vector<std::string>{"socket 3 default con "});
}

}  // namespace
