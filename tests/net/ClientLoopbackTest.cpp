// The socket client against a real peer on 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "net/AsyncBinarySocketClient.h"
#include "net/DefaultConnection.h"
#include "net/Trace.h"
#include "platform/engine/Log.h"
#include "platform/engine/QuitSignal.h"
#include "platform/engine/Settings.h"
#include "net/DebugStep.h"
#include "tests/net/ClientEvents.h"
#include "tests/net/Hex.h"
#include "tests/net/LoopbackPeer.h"

namespace {

using namespace net_test;
using namespace Yorvu::Quorlin;
using Client::AsyncBinarySocketClient;
using SocketBase::Packet;
using SocketBase::Log::Trace;

bool IsConnect(const NetEvent& e, const std::string& result) { return e.kind == NetEvent::Connect && e.text == result; }

// Holds one client with its event recorder, and a log capture that sees the client's trace lines.
// A test brings its own peer, then uses Connect, or registers nodes itself when the connect is
// what it examines.
class ClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Trace::ClearListenersForTest();
    // Passes trace output on to the engine log, where `log_` captures it.
    Trace::AddListener(std::make_shared<SocketBase::Log::EngineLogListener>());
  }

  void TearDown() override {
    client_.reset();  // first: its threads call into events_
    events_.reset();
    Trace::ClearListenersForTest();
    // The debug switch and the settings are shared by the whole process, so they are put back for
    // the next test.
    SocketBase::SocketDebug::on = false;
    for (auto* k : {"net.max_frame_body", "net.connect_timeout_ms"}) engine::Settings::Remove(k);
  }

  // The recorder subscribes before any node is registered, so it misses no event. On a second call
  // the first assignment destroys the old client while its recorder still exists; swapping the two
  // lines would break that.
  AsyncBinarySocketClient& MakeClient(int messageBufferSize = 65536, int sendTimeout = 5000) {
    client_ = std::make_unique<AsyncBinarySocketClient>(8192, messageBufferSize, sendTimeout, 5000);
    events_ = std::make_unique<ClientEvents>(*client_);
    return *client_;
  }

  // Registers `name` at the peer and waits for its "true".
  void Connect(LoopbackPeer& peer, const std::string& name = "game") {
    if (!client_) MakeClient();
    // Both counts are taken before registering, so a second Connect in one test waits for its own
    // result and is not satisfied by an earlier one.
    size_t before = Connects("true");
    size_t accepted = peer.Accepted();
    ASSERT_TRUE(client_->RegisterServerNode(name, "127.0.0.1", peer.Port()));
    // The handshake completes in the kernel before the peer's accept returns: wait for both.
    ASSERT_TRUE(peer.WaitAccepted(accepted + 1));
    ASSERT_TRUE(events_->WaitFor([&](auto& ev) {
      size_t n = 0;
      for (auto& e : ev) n += IsConnect(e, "true");
      return n > before;
    }));
  }

  size_t Connects(const std::string& result) {
    size_t n = 0;
    for (auto& e : events_->All()) n += IsConnect(e, result);
    return n;
  }

  std::vector<NetEvent> Received() {
    std::vector<NetEvent> out;
    for (auto& e : events_->All())
      if (e.kind == NetEvent::Receive) out.push_back(e);
    return out;
  }

  // Gives null when no connection has this id any more. Tests ask for 1001, the id of a client's
  // first connection.
  std::shared_ptr<SocketBase::DefaultConnection> Live(int64_t id) {
    return std::dynamic_pointer_cast<SocketBase::DefaultConnection>(client_->GetConnectionByID(id));
  }

  engine::LogCapture log_;
  std::unique_ptr<AsyncBinarySocketClient> client_;
  std::unique_ptr<ClientEvents> events_;
};

TEST_F(ClientTest, SendWritesTheExactRequestFrames) {
  LoopbackPeer peer;
  Connect(peer);
  client_->Send("game", 7, Hex({1, 2, 3}));
  client_->Send("game", 9, {});
  Packet p(4);
  p.WriteUShort(0x0102);
  client_->Send("game", p);
  // A request is AE, the payload length in four bytes with the high byte first, the payload, then
  // AF. The three sends have lengths 3, 0 and 2, so an empty payload still makes a frame of six
  // bytes.
  Bytes expected = Hex({0xAE, 0, 0, 0, 3, 1, 2, 3, 0xAF, 0xAE, 0, 0, 0, 0, 0xAF, 0xAE, 0, 0, 0, 2, 1, 2, 0xAF});
  ASSERT_TRUE(peer.WaitReceived(0, expected.size()));
  EXPECT_EQ(peer.Received(0), expected) << "the command number is not on the wire";

  // Built from bytes instead of a capacity, this packet is for reading, and sending it throws.
  Packet readOnly(Hex({1}));
  EXPECT_THROW(client_->Send("game", readOnly), SocketBase::NullReferenceException);
}

// A frame of 100006 bytes goes through a message buffer of 1024, so it takes about 98 fillings.
// The small second frame shows that the first one ended at the right byte.
TEST_F(ClientTest, PayloadLargerThanTheMessageBufferGoesOutInChunks) {
  LoopbackPeer peer;
  MakeClient(1024);
  Connect(peer);
  Bytes payload(100000);
  // The multiplier is odd, so the pattern runs through all 256 byte values before repeating, and
  // bytes lost or shifted by a few places show up.
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 31);
  client_->Send("game", 1, payload);
  client_->Send("game", 2, Hex({9}));
  Bytes expected = AsyncBinarySocketClient::BuildFrame(payload);
  Bytes second = AsyncBinarySocketClient::BuildFrame(Hex({9}));
  expected.insert(expected.end(), second.begin(), second.end());
  ASSERT_TRUE(peer.WaitReceived(0, expected.size()));
  EXPECT_EQ(peer.Received(0), expected);
}

// Sends the same 20 frames cut in different ways; packet boundaries must come from the frame
// lengths and not from how the bytes happen to arrive.
TEST_F(ClientTest, ResponsesAreCutIntoPacketsHoweverTheyArrive) {
  struct Case {
    const char* name;
    size_t piece;
    int messageBuffer;
  } cases[] = {{"all frames in one write", 0, 65536}, {"single bytes", 1, 65536}, {"odd pieces", 7, 65536},
               {"frames larger than the receive buffer", 500, 64}};
  for (auto& c : cases) {
    LoopbackPeer peer;
    MakeClient(c.messageBuffer);
    Connect(peer);
    Bytes stream;
    std::vector<Bytes> bodies;
    for (int i = 0; i < 20; ++i) {
      // Sizes grow from 1 to 704 bytes in steps of 37. With the 64-byte buffer of the last case,
      // the bodies from the third on (75 bytes) are larger than the buffer.
      Bytes body(static_cast<size_t>(1 + i * 37), static_cast<uint8_t>(i));
      bodies.push_back(body);
      Bytes f = ResponseFrame(static_cast<uint8_t>(i + 1), body);
      stream.insert(stream.end(), f.begin(), f.end());
    }
    peer.Write(0, stream, c.piece);
    ASSERT_TRUE(events_->WaitCount(NetEvent::Receive, 20)) << c.name;
    auto got = Received();
    ASSERT_EQ(got.size(), 20u) << c.name;
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(got[i].node, "game") << c.name;
      EXPECT_EQ(got[i].packet->cmd, i + 1) << c.name;
      EXPECT_EQ(*got[i].packet->Payload, bodies[i]) << c.name;
      // The packet is handed over with its read position at the start.
      EXPECT_EQ(got[i].packet->rpos, 0);
    }
    // Ends the client's threads before this round's peer goes out of scope.
    client_.reset();
  }
}

TEST_F(ClientTest, ZeroLengthFrameDisconnectsWithBadProtocol) {
  LoopbackPeer peer;
  Connect(peer);
  // A good frame and a bad one go out in one write, so the client meets the bad length while it
  // still has the good packet to deliver.
  Bytes stream = ResponseFrame(5, Hex({0x0A, 0x0B}));
  Bytes bad = Hex({0xAE, 0, 0, 0, 0, 5, 1, 2, 3});
  stream.insert(stream.end(), bad.begin(), bad.end());
  peer.Write(0, stream);
  ASSERT_TRUE(events_->WaitCount(NetEvent::Disconnect, 1));
  auto all = events_->All();
  // Connect, Receive and Disconnect, in this order.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].kind, NetEvent::Receive) << "the good frame ahead of the bad one is delivered";
  EXPECT_EQ(all[2].text, "bad async binary protocl");
  EXPECT_TRUE(peer.WaitReadEnded(0)) << "the client closed the socket";
  EXPECT_EQ(client_->GetConnectionByID(1001), nullptr);
  EXPECT_EQ(client_->GetAllNodeNames(), std::vector<std::string>{"game"}) << "the node stays registered";
  EXPECT_TRUE(log_.Contains("bad async binary protocl ex:BadProtocolException: bad async binary protocl"));
  EXPECT_TRUE(log_.Contains(", reason is: BadProtocolException: bad async binary protocl"));
  // Leaves time for a second disconnect, which must not come.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(events_->Count(NetEvent::Disconnect), 1u);
}

TEST_F(ClientTest, FrameBodyOverTheBoundIsRefusedBeforeItIsBuffered) {
  // Set before Connect creates the client.
  engine::Settings::Set("net.max_frame_body", int64_t{4096});
  LoopbackPeer peer;
  Connect(peer);
  // Only the header and one more byte are sent, so the disconnect has to follow from the length
  // alone: 0x1001 is one above the bound.
  peer.Write(0, Hex({0xAE, 0, 0, 0x10, 0x01, 5}));  // N = 4097; the body never comes
  ASSERT_TRUE(events_->WaitCount(NetEvent::Disconnect, 1));
  EXPECT_EQ(events_->All().back().text, "bad async binary protocl");
  EXPECT_EQ(events_->Count(NetEvent::Receive), 0u);
}

// The peer announces nine bytes, sends three and closes. The unfinished frame is not delivered,
// and an orderly close by the peer leaves the reason empty, in the event and in the log.
TEST_F(ClientTest, PeerClosingMidFrameGivesOneDisconnectWithoutReason) {
  LoopbackPeer peer;
  Connect(peer);
  peer.Write(0, Hex({0xAE, 0, 0, 0, 9, 1, 2, 3}));
  peer.Close(0);
  ASSERT_TRUE(events_->WaitCount(NetEvent::Disconnect, 1));
  EXPECT_EQ(events_->All().back().text, "");
  EXPECT_EQ(events_->Count(NetEvent::Receive), 0u);
  auto lines = log_.Texts(engine::LogLevel::Info);
  bool found = false;
  for (auto& l : lines) {
    // Only the beginning is compared, because the port that follows is different from run to run.
    if (l.rfind("socket disconnected, id:1001, remot endPoint:127.0.0.1:", 0) == 0) {
      found = true;
      EXPECT_EQ(l.find(", reason is: "), std::string::npos) << l;
    }
  }
  EXPECT_TRUE(found);
  // Two more causes for a disconnect, applied to a connection that has already ended; neither may
  // raise a second event.
  client_->UnRegisterServerNode("game");
  client_->Stop();
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(events_->Count(NetEvent::Disconnect), 1u) << "one disconnect per connection";
}

// Stop, the peer's close and the unregistering run on three threads. Whichever comes first raises
// the event and the others must find it done, so the test holds for any order.
TEST_F(ClientTest, ManyDisconnectCausesAtOnceGiveOneEvent) {
  LoopbackPeer peer;
  Connect(peer);
  std::thread a([&] { client_->Stop(); });
  std::thread b([&] { peer.Close(0); });
  client_->UnRegisterServerNode("game");
  a.join();
  b.join();
  ASSERT_TRUE(events_->WaitCount(NetEvent::Disconnect, 1));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(events_->Count(NetEvent::Disconnect), 1u);
  EXPECT_TRUE(client_->GetAllNodeNames().empty());
}

TEST_F(ClientTest, RefusedConnectReportsFalseOnce) {
  MakeClient();
  // Nothing listens on this port, so the connect is refused instead of timing out.
  ASSERT_TRUE(client_->RegisterServerNode("game", "127.0.0.1", LoopbackPeer::ClosedPort()));
  ASSERT_TRUE(events_->WaitCount(NetEvent::Connect, 1, 5s, [&] { client_->Update(); }));
  auto all = events_->All();
  EXPECT_TRUE(IsConnect(all[0], "false"));
  EXPECT_TRUE(log_.Contains("begin connect to 127.0.0.1:"));
  EXPECT_FALSE(log_.Texts(engine::LogLevel::Error).empty()) << "the connect error is logged";
  // Goes on updating for about 200 ms, so a second report of the same failure would be seen.
  for (int i = 0; i < 20; ++i) {
    client_->Update();
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(events_->All().size(), 1u);
  EXPECT_EQ(client_->GetAllNodeNames(), std::vector<std::string>{"game"});
}

// The peer leaves the connect hanging past the 200 ms limit. Expiry alone reports nothing: the
// result is raised inside Update, on the thread that calls it, so that thread must keep calling
// it.
TEST_F(ClientTest, ConnectTimeOutIsReportedOnceOnTheMainThread) {
  engine::Settings::Set("net.connect_timeout_ms", int64_t{200});
  LoopbackPeer peer(LoopbackPeer::Mode::Hang);
  MakeClient();
  std::atomic<bool> onMain{false};
  const auto mainId = std::this_thread::get_id();
  client_->OnConnect.Add(&onMain, [&](const std::string&, const std::string& r) {
    // Notes whether the failure was reported on the test's own thread.
    if (r == "false") onMain = std::this_thread::get_id() == mainId;
  });
  ASSERT_TRUE(client_->RegisterServerNode("slow", "127.0.0.1", peer.Port()));
  std::this_thread::sleep_for(400ms);
  EXPECT_EQ(events_->All().size(), 0u) << "the time-out waits for the main thread's Update";
  client_->Update();
  ASSERT_EQ(events_->All().size(), 1u);
  EXPECT_TRUE(IsConnect(events_->All()[0], "false"));
  EXPECT_TRUE(onMain);
  // These updates span about 300 ms, longer than the time-out, so a connect that expired twice
  // would show.
  for (int i = 0; i < 30; ++i) {
    client_->Update();
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(events_->All().size(), 1u);
}

// Only literal addresses are taken; names such as "localhost" are a format error and are not
// resolved. The address is valid in the last two cases, so there it is the port that is refused:
// -1 and 65536 lie just outside 0 to 65535.
TEST_F(ClientTest, BadAddressesAreRejected) {
  MakeClient();
  struct Case {
    const char* ip;
    int port;
    bool format;
  } cases[] = {{"localhost", 80, true}, {"game.example", 80, true}, {"999.1.1.1", 80, true}, {"", 80, true},
               {"127.0.0.1", -1, false}, {"::1", 65536, false}};
  for (auto& c : cases) {
    if (c.format) {
      EXPECT_THROW(client_->RegisterServerNode("n", c.ip, c.port), SocketBase::FormatException) << c.ip;
    } else {
      // Written out instead of EXPECT_THROW because the parameter name in the exception is checked
      // too.
      try {
        client_->RegisterServerNode("n", c.ip, c.port);
        ADD_FAILURE() << c.port;
      } catch (const SocketBase::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "port");
      }
    }
  }
  // A refused registration must not leave its name behind.
  EXPECT_TRUE(client_->GetAllNodeNames().empty());
}

TEST_F(ClientTest, DuplicateNodeNameIsRefusedWithoutConnecting) {
  LoopbackPeer peer;
  Connect(peer, "a");
  // The refusal is a false result, not an exception. That no connection was made shows further
  // down, where the peer has accepted two after "b" and not three.
  EXPECT_FALSE(client_->RegisterServerNode("a", "127.0.0.1", peer.Port()));
  Connect(peer, "b");
  EXPECT_EQ(peer.Accepted(), 2u);
  EXPECT_EQ(client_->GetAllNodeNames(), (std::vector<std::string>{"a", "b"}));
  // An unknown name gives false, while an empty one counts as a missing argument and throws.
  EXPECT_FALSE(client_->UnRegisterServerNode("zzz"));
  try {
    client_->UnRegisterServerNode("");
    FAIL();
  } catch (const SocketBase::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "name");
  }
  EXPECT_TRUE(client_->UnRegisterServerNode("a"));
  EXPECT_TRUE(peer.WaitReadEnded(0));
  Connect(peer, "a");
  EXPECT_EQ(peer.Accepted(), 3u) << "a name is free again once unregistered";
}

// Sends to an unknown node and to a node whose connection has ended are both dropped without an
// exception. Only the overload without a name throws, on the empty look-up key.
TEST_F(ClientTest, SendWithoutLiveConnectionIsDroppedSilently) {
  LoopbackPeer peer;
  Connect(peer);
  EXPECT_NO_THROW(client_->Send("nobody", 1, Hex({1})));
  try {
    client_->Send(1, Hex({1}));
    FAIL() << "a nameless send is rejected by the pool look-up";
  } catch (const SocketBase::ArgumentNullException& e) {
    EXPECT_EQ(e.ParamName(), "key");
  }
  peer.Close(0);
  ASSERT_TRUE(events_->WaitCount(NetEvent::Disconnect, 1));
  EXPECT_NO_THROW(client_->Send("game", 1, Hex({1})));
  client_->Send("game", 2, Hex({2}));
  // Gives a wrongly sent frame time to arrive before the peer's buffer is found empty.
  std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(peer.Received(0).empty());
}

// The peer answers and closes as soon as it accepts, so the result, the packet and the close are
// ready almost together. The client must still report them in that order; the 25 rounds give a
// wrong order many chances to appear.
TEST_F(ClientTest, ConnectResultComesBeforeReceiveAndDisconnect) {
  const Bytes hello = ResponseFrame(3, Hex({1, 2}));  // outlives the peer's threads
  LoopbackPeer peer;
  peer.OnAccept([&](size_t i) {
    // Sent and closed before the client has even reported the connect.
    peer.Write(i, hello);
    peer.Close(i);
  });
  MakeClient();
  for (int round = 0; round < 25; ++round) {
    std::string name = "n" + std::to_string(round);
    ASSERT_TRUE(client_->RegisterServerNode(name, "127.0.0.1", peer.Port()));
    ASSERT_TRUE(events_->WaitFor([&](auto& ev) {
      for (auto& e : ev)
        if (e.node == name && e.kind == NetEvent::Disconnect) return true;
      return false;
    })) << round;
    std::vector<NetEvent::Kind> kinds;
    for (auto& e : events_->All())
      if (e.node == name) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<NetEvent::Kind>{NetEvent::Connect, NetEvent::Receive, NetEvent::Disconnect})) << round;
  }
  // After the disconnect the node is registered but has no live connection: the send finds none.
  SocketBase::SocketDebug::on = true;
  // Cleared so that the count below sees only the lines of this one send.
  log_.Clear();
  client_->Send("n0", 1, Hex({1}));
  EXPECT_EQ(log_.Count("socket 2 pooled socket send"), 1u);
  EXPECT_TRUE(log_.Contains("socket 2 pooled socket send Yorvu.Quorlin.Client.Request ")) << "no connection text";
  EXPECT_FALSE(log_.Contains("Request DefaultConnection"));
  EXPECT_EQ(client_->GetAllNodeNames().size(), 25u);
}

// The node is dropped while its connect is still under way. When the peer then accepts, the client
// has to close the socket and raise neither a connect nor a disconnect.
TEST_F(ClientTest, ConnectThatCompletesAfterUnregisterIsClosedSilently) {
  LoopbackPeer peer(LoopbackPeer::Mode::Hang);
  MakeClient();
  ASSERT_TRUE(client_->RegisterServerNode("gone", "127.0.0.1", peer.Port()));
  ASSERT_TRUE(client_->UnRegisterServerNode("gone"));
  peer.StartAccepting();  // the client's next SYN now gets through
  // The kernel repeats an unanswered SYN at growing intervals of a second and more, hence the long
  // wait.
  ASSERT_TRUE(peer.WaitAccepted(1, 10s));
  EXPECT_TRUE(peer.WaitReadEnded(0)) << "the late connection is closed";
  for (int i = 0; i < 20; ++i) {
    client_->Update();
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(events_->All().empty()) << "nothing is reported for an unregistered node";
}

// Here the node stays registered, but its failure has already been reported. A connection that
// comes through later must not turn this into a second result.
TEST_F(ClientTest, ConnectThatCompletesAfterItsTimeOutIsClosedNotReported) {
  engine::Settings::Set("net.connect_timeout_ms", int64_t{100});
  LoopbackPeer peer(LoopbackPeer::Mode::Hang);
  MakeClient();
  ASSERT_TRUE(client_->RegisterServerNode("late", "127.0.0.1", peer.Port()));
  // Update is pumped while waiting, because the time-out is raised from there.
  ASSERT_TRUE(events_->WaitCount(NetEvent::Connect, 1, 5s, [&] { client_->Update(); }));
  peer.StartAccepting();
  ASSERT_TRUE(peer.WaitAccepted(1, 10s));
  EXPECT_TRUE(peer.WaitReadEnded(0));
  for (int i = 0; i < 20; ++i) {
    client_->Update();
    std::this_thread::sleep_for(10ms);
  }
  auto all = events_->All();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_TRUE(IsConnect(all[0], "false"));
}

// Unregisters its node from inside the connect report, between Connected and the pool storing the
// connection: the window in which scripts could drop or re-register a node while it connects.
class UnregisteringClient : public AsyncBinarySocketClient {
 public:
  UnregisteringClient() : AsyncBinarySocketClient(8192, 65536) {}
  // The socket threads can call the override below, so they must end while this part of the object
  // still exists. By the time the base destructor runs it would be too late.
  ~UnregisteringClient() override { Shutdown(); }

 protected:
  void OnServerPoolConnected(const std::string& name, const SocketBase::ConnPtr& connection) override {
    // The base goes first, so the unregistering happens after its handling of the connect.
    AsyncBinarySocketClient::OnServerPoolConnected(name, connection);
    if (connection) UnRegisterServerNode(name);
  }
};

// The peer sees a connection that is accepted and then closed, yet the client reports nothing: a
// disconnect is raised only for a connection whose "true" was reported before.
TEST_F(ClientTest, ConnectionNeverReportedTrueRaisesNoDisconnect) {
  LoopbackPeer peer;
  client_ = std::make_unique<UnregisteringClient>();
  events_ = std::make_unique<ClientEvents>(*client_);
  ASSERT_TRUE(client_->RegisterServerNode("game", "127.0.0.1", peer.Port()));
  ASSERT_TRUE(peer.WaitAccepted(1));
  EXPECT_TRUE(peer.WaitReadEnded(0)) << "the pool closed the connection of the unregistered node";
  std::this_thread::sleep_for(100ms);
  // A disconnect here would make the service module unregister whatever holds the name by then.
  EXPECT_TRUE(events_->All().empty());
  EXPECT_EQ(client_->GetConnectionByID(1001), nullptr);
}

TEST_F(ClientTest, SenderOnTheSocketThreadIsNeverHeldByAFullQueue) {
  LoopbackPeer peer;
  Connect(peer);
  // With the peer not reading, the sends fill the queue instead of draining away.
  peer.StallReading(true);
  std::atomic<bool> handlerDone{false};
  client_->OnReceive.Add(&peer, [&](const std::string&, const SocketBase::PacketPtr&) {
    // The socket thread drains the queue itself, so waiting for room here would wait forever.
    const Bytes payload(16384, 3);
    // 1200 sends are more than twice the 500 packets at which a caller on another thread is made
    // to wait.
    for (int i = 0; i < 1200; ++i) client_->Send("game", i, payload);
    handlerDone = true;
  });
  peer.Write(0, ResponseFrame(1, Hex({1})));
  // The wait has a limit, so a handler that blocks gives a failed check and not a hanging test.
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!handlerDone && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(handlerDone);
  peer.StallReading(false);
  // A frame is the payload and six bytes around it: 16390 times 1200 makes 19668000 bytes.
  EXPECT_TRUE(peer.WaitReceived(0, (16384 + 6) * 1200u, 20s)) << "every frame still goes out, in order";
}

// Stop ends the connections only; the names remain registered until they are unregistered.
TEST_F(ClientTest, StopClosesEveryConnectionButKeepsTheNodes) {
  LoopbackPeer peer;
  Connect(peer, "a");
  Connect(peer, "b");
  client_->Stop();
  ASSERT_TRUE(events_->WaitCount(NetEvent::Disconnect, 2));
  EXPECT_EQ(client_->GetAllNodeNames().size(), 2u);
  EXPECT_TRUE(peer.WaitReadEnded(0));
  EXPECT_TRUE(peer.WaitReadEnded(1));
}

// Joins a thread at scope exit after running `release`, so a failed check cannot leave it blocked.
struct Joiner {
  std::thread& t;
  std::function<void()> release;
  ~Joiner() {
    // Must come before the join: the thread may be blocked in a send that only `release` can free.
    if (release) release();
    if (t.joinable()) t.join();
  }
};

// Waits up to ten seconds for the queue to hold `n` packets. The count is read once more at the
// end, so the result tells whether the goal was met or the time ran out.
bool WaitQueued(SocketBase::DefaultConnection& conn, size_t n) {
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (conn.QueuedCount() < n && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  return conn.QueuedCount() >= n;
}

// Fills the queue against a peer that has stopped reading, checks that the sender stands still at
// 500 packets, then lets the peer read and expects the whole stream.
TEST_F(ClientTest, FullSendQueueHoldsTheCallerUntilThereIsRoom) {
  LoopbackPeer peer;
  Connect(peer);
  peer.StallReading(true);
  auto conn = Live(1001);
  ASSERT_TRUE(conn);
  const Bytes payload(16384, 0x42);
  // 3000 payloads of 16384 bytes come to about 49 million bytes.
  const int total = 3000;  // far more than the kernel buffers and the queue hold together
  std::atomic<int> sent{0};
  std::thread sender([&] {
    for (int i = 0; i < total; ++i) {
      client_->Send("game", i, payload);
      ++sent;
    }
  });
  {
    // The peer reads again when this scope ends, also when a check inside fails; otherwise the
    // sender could not be joined.
    Joiner join{sender, [&] { peer.StallReading(false); }};
    ASSERT_TRUE(WaitQueued(*conn, 500));
    int stuck = sent;
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(sent.load(), stuck) << "the caller waits while 500 packets are queued";
    EXPECT_EQ(conn->QueuedCount(), 500u) << "never 501";
    EXPECT_LT(stuck, total);
  }
  // AE, four length bytes and AF add six to the payload.
  size_t frame = payload.size() + 6;
  ASSERT_TRUE(peer.WaitReceived(0, frame * total, 20s));
  Bytes got = peer.Received(0);
  EXPECT_EQ(got.size(), frame * total);
  // The last frame is compared whole; with a byte missing or added earlier it would not line up.
  EXPECT_EQ(Bytes(got.end() - static_cast<long>(frame), got.end()), AsyncBinarySocketClient::BuildFrame(payload));
}

// The sender is blocked on a full queue when its node is unregistered. That has to wake it, and
// the loop then ends because the connection is no longer active.
TEST_F(ClientTest, ClosingTheQueueReleasesABlockedCaller) {
  LoopbackPeer peer;
  Connect(peer);
  peer.StallReading(true);
  auto conn = Live(1001);
  ASSERT_TRUE(conn);
  std::atomic<bool> done{false};
  std::thread sender([&] {
    const Bytes payload(16384, 1);
    for (int i = 0; i < 5000 && conn->Active(); ++i) client_->Send("game", i, payload);
    done = true;
  });
  {
    Joiner join{sender, [&] { client_->UnRegisterServerNode("game"); }};
    ASSERT_TRUE(WaitQueued(*conn, 500));
  }
  // The scope above has joined the sender, so the flag is final here.
  EXPECT_TRUE(done);
  ASSERT_TRUE(events_->WaitCount(NetEvent::Disconnect, 1));
  EXPECT_EQ(conn->QueuedCount(), 0u) << "queued packets were failed when the connection was freed";
}

// A peer that never reads keeps the queue full: the waiting send gives up after the client's send
// time-out, or at once when a quit is pending; the connection goes as after a failed send, and the
// sends after it fail at once.
TEST_F(ClientTest, ASendWaitingOnAPeerThatNeverReadsGivesUp) {
  // In the quit case the time-out is a minute, far beyond the ten seconds the test waits, so only
  // the quit can have ended the send.
  const struct {
    const char* name;
    int sendTimeout;
    bool quit;
    asio::error::basic_errors reason;
  } cases[] = {
      {"after the send time-out", 300, false, asio::error::timed_out},
      {"when a quit is pending", 60000, true, asio::error::operation_aborted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackPeer peer;
    MakeClient(65536, c.sendTimeout);
    Connect(peer);
    peer.StallReading(true);
    auto conn = Live(1001);
    ASSERT_TRUE(conn);
    std::atomic<bool> done{false};
    // The longest single Send, which is the one that waited on the full queue. As it is the
    // maximum over the loop, its upper limit below also holds for the sends that follow the
    // failure.
    std::atomic<int64_t> longestMs{0};
    std::thread sender([&] {
      const Bytes payload(16384, 1);
      for (int i = 0; i < 5000; ++i) {
        auto start = std::chrono::steady_clock::now();
        client_->Send("game", i, payload);
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        if (ms > longestMs) longestMs = ms;
      }
      done = true;
    });
    {
      Joiner join{sender, [&] { client_->UnRegisterServerNode("game"); }};
      ASSERT_TRUE(WaitQueued(*conn, 500));
      if (c.quit) {
        // Gives the sender time to be waiting inside Send before the quit is raised.
        std::this_thread::sleep_for(100ms);
        engine::QuitSignal::Raise();
      }
      auto deadline = std::chrono::steady_clock::now() + 10s;
      while (!done && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
      EXPECT_TRUE(done) << "the sender is still held";
    }
    // The signal belongs to the process; left raised, it would cut short the waits of later tests.
    engine::QuitSignal::Clear();
    EXPECT_FALSE(conn->Active());
    ASSERT_TRUE(events_->WaitCount(NetEvent::Disconnect, 1));
    // The event carries the message text of the asio error for this cause.
    EXPECT_EQ(events_->All().back().text, asio::error_code(c.reason).message());
    if (!c.quit) {
      // Allows 20 ms for coarse timers.
      EXPECT_GE(longestMs.load(), c.sendTimeout - 20);
    }
    // The limit is 2300 ms for the time-out and 2000 ms for the quit, which must not wait for its
    // minute.
    EXPECT_LT(longestMs.load(), c.quit ? 2000 : c.sendTimeout + 2000);
    conn.reset();  // before the client, whose io context it uses
    client_.reset();
    events_.reset();
  }
}

// While the host holds receiving nothing more is read or delivered; once resumed, every frame arrives
// in order, those already read but not yet presented first.
TEST_F(ClientTest, HeldReceivingDeliversNothingUntilResumedThenEverythingInOrder) {
  LoopbackPeer peer;
  Connect(peer);
  // Builds numbered frames. The body carries `i` in two bytes, so packet 258 holds 1 and 2; the
  // command has only one byte and is kept in range by the remainder, 7 for the same packet.
  auto frames = [](int first, int count) {
    Bytes stream;
    for (int i = first; i < first + count; ++i) {
      Bytes f = ResponseFrame(static_cast<uint8_t>(i % 251), Hex({static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)}));
      stream.insert(stream.end(), f.begin(), f.end());
    }
    return stream;
  };
  // Packet `i` must carry the number `i`, so a lost, repeated or swapped packet fails the
  // comparison.
  auto inOrder = [&](size_t n) {
    auto got = Received();
    if (got.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
      if (got[i].packet->Payload != Hex({static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)})) return false;
    return true;
  };

  // Held before the bytes come: none is read.
  client_->HoldReceiving();
  peer.Write(0, frames(0, 100));
  // Long enough for the bytes to reach the client, so that an empty list means they were held
  // back.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(Received().size(), 0u);
  client_->ResumeReceiving();
  ASSERT_TRUE(events_->WaitCount(NetEvent::Receive, 100));

  // Held by the receiver after the third packet of one read: the rest waits between two messages.
  std::atomic<int> seen{0};
  // Subscribed after the first hundred packets, so `seen` counts the second batch only; its third
  // packet is the 103rd overall.
  client_->OnReceive.Add(&peer, [&](const std::string&, const SocketBase::PacketPtr&) {
    if (++seen == 3) client_->HoldReceiving();
  });
  // 200 frames in one write, so that further packets have probably been read already when the
  // third one asks for the hold.
  peer.Write(0, frames(100, 200));
  ASSERT_TRUE(events_->WaitCount(NetEvent::Receive, 103));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(Received().size(), 103u);
  client_->ResumeReceiving();
  ASSERT_TRUE(events_->WaitCount(NetEvent::Receive, 300));
  EXPECT_TRUE(inOrder(300));
}

// An exception from a handler is caught on the receiving side and treated as a failure of that
// connection: its text becomes the disconnect reason and is logged.
TEST_F(ClientTest, ThrowingSubscriberEndsTheConnectionNotTheProcess) {
  LoopbackPeer peer;
  Connect(peer);
  client_->OnReceive.Add(&peer, [](const std::string&, const SocketBase::PacketPtr&) { throw std::runtime_error("handler broke"); });
  peer.Write(0, ResponseFrame(1, Hex({1})));
  ASSERT_TRUE(events_->WaitCount(NetEvent::Disconnect, 1));
  EXPECT_EQ(events_->All().back().text, "handler broke");
  EXPECT_TRUE(log_.Contains("handler broke"));
}

TEST_F(ClientTest, TraceAndDebugLines) {
  LoopbackPeer peer;
  MakeClient();
  // Switched on before Connect, so that the steps of connecting are logged as well.
  SocketBase::SocketDebug::on = true;
  Connect(peer);
  client_->Send("game", 7, Hex({1}));
  // One payload byte and the six of the frame.
  ASSERT_TRUE(peer.WaitReceived(0, 7));
  peer.Write(0, ResponseFrame(5, Hex({1})));
  ASSERT_TRUE(events_->WaitCount(NetEvent::Receive, 1));
  // The processing step is written on the receiving thread after the event was raised.
  for (int i = 0; i < 500 && !log_.Contains("socket 6 connect.MessageProcessCallback"); ++i)
    std::this_thread::sleep_for(10ms);
  std::string port = std::to_string(peer.Port());
  // These are beginnings of lines, because some endings, such as the local port, change from run
  // to run. Their order in the log is not checked, as they come from more than one thread.
  const std::string expected[] = {
      "begin connect to 127.0.0.1:" + port,
      "socket connected, id:1001, remot endPoint:127.0.0.1:" + port + ", local endPoint:127.0.0.1:",
      "socket 1 async client send 7",
      "socket 2 pooled socket send Yorvu.Quorlin.Client.Request DefaultConnection(1001 127.0.0.1:" + port + ")",
      "socket 3 default con True SocketAsyncEventArgs queue=SendQueue(0)",
      "socket 4 try send False False 0",
      "socket 6 SendPacketInternal ",
      "socket 7 _socket.SendAsync False SocketAsyncEventArgs",
      "socket 5 connect.ReceiveInternal ",
      "socket 4 connect.ReceiveAsyncCompleted ",
      "socket 3 connect.OnMessageReceived ",
      "socket 2 client.OnMessageReceived ",
      "socket 1 client.onResponse 5",
      "socket 6 connect.MessageProcessCallback ",
  };
  auto lines = log_.Texts(engine::LogLevel::Info);
  for (auto& e : expected) {
    bool found = false;
    for (auto& l : lines) found = found || l.rfind(e, 0) == 0;
    EXPECT_TRUE(found) << e;
  }
}

}  // namespace
