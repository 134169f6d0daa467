// Race tests (ThreadSanitizer build): the connection, send queue and server pool paths under concurrent
// senders, receives, disconnects, registration churn and the main-thread pump.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "net/AsyncBinarySocketClient.h"
#include "net/DefaultConnection.h"
#include "net/DebugStep.h"
#include "platform/engine/QuitSignal.h"
#include "tests/net/ClientEvents.h"
#include "tests/net/LoopbackPeer.h"

namespace {

using namespace net_test;
using Yorvu::Quorlin::Client::AsyncBinarySocketClient;

// Registers node "g" at the peer and waits until it is up on both ends.
bool ConnectNode(AsyncBinarySocketClient& client, ClientEvents& events, LoopbackPeer& peer) {
  // Registration returns before the connection is up, so both ends are awaited; the tests use
  // connection 0 of the peer right afterwards. The count of 1 suits a client that has not
  // connected before.
  return client.RegisterServerNode("g", "127.0.0.1", peer.Port()) && events.WaitCount(NetEvent::Connect, 1) &&
         peer.WaitAccepted(1);
}

TEST(NetRace, SendersReceivesAndDisconnectOnOneConnection) {
  LoopbackPeer peer;
  auto client = std::make_unique<AsyncBinarySocketClient>(8192, 4096);
  ClientEvents events(*client);
  Yorvu::Quorlin::SocketBase::SocketDebug::on = false;
  ASSERT_TRUE(ConnectNode(*client, events, peer));

  std::atomic<bool> stop{false};
  std::vector<std::thread> senders;
  for (int t = 0; t < 3; ++t) {
    senders.emplace_back([&, t] {
      // The three senders use 100, 3100 and 6100 bytes, so small and larger frames compete for the
      // same connection. The index t is captured by value because the loop goes on changing it.
      Bytes payload(100 + t * 3000, static_cast<uint8_t>(t));
      for (int i = 0; i < 300 && !stop; ++i) client->Send("g", i, payload);
    });
  }
  std::thread writer([&] {
    Bytes stream;
    for (int i = 0; i < 200; ++i) {
      Bytes f = ResponseFrame(1, Bytes(static_cast<size_t>(1 + i % 50), 7));
      stream.insert(stream.end(), f.begin(), f.end());
    }
    peer.Write(0, stream, 13);
  });
  for (int i = 0; i < 50; ++i) {
    client->Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  writer.join();
  // All 200 frames must be in before Stop, since those still on the way could be lost with the
  // connection.
  EXPECT_TRUE(events.WaitCount(NetEvent::Receive, 200, std::chrono::seconds(20)));
  // Stop comes before the flag is set, so Send calls can still run while the connection shuts
  // down. The senders are joined before the client is destroyed because they use it by reference.
  client->Stop();
  stop = true;
  for (auto& s : senders) s.join();
  EXPECT_TRUE(events.WaitCount(NetEvent::Disconnect, 1));
  client.reset();
}

TEST(NetRace, FullQueueWithStalledPeerAndConcurrentClose) {
  LoopbackPeer peer;
  auto client = std::make_unique<AsyncBinarySocketClient>(8192, 65536);
  ClientEvents events(*client);
  ASSERT_TRUE(ConnectNode(*client, events, peer));
  peer.StallReading(true);
  std::vector<std::thread> senders;
  for (int t = 0; t < 2; ++t) {
    senders.emplace_back([&] {
      // Two senders with 1500 payloads of 32 KiB make about 94 MiB, so data backs up while the
      // peer is not reading.
      Bytes payload(32768, 1);
      for (int i = 0; i < 1500; ++i) client->Send("g", i, payload);
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  peer.StallReading(false);
  // The short pause lets draining begin, so that the node is removed while sends may still be in
  // progress.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  client->UnRegisterServerNode("g");
  for (auto& s : senders) s.join();
  EXPECT_TRUE(events.WaitCount(NetEvent::Disconnect, 1));
  client.reset();
}

TEST(NetRace, RegistrationChurnWithConnectsRefusalsAndSends) {
  LoopbackPeer peer;
  // Set before the client registers anything, so the first connection is covered. The peer closes
  // connections 0, 3, 6 and so on as soon as they are accepted.
  peer.OnAccept([&](size_t i) {
    if (i % 3 == 0) peer.Close(i);
  });
  auto client = std::make_unique<AsyncBinarySocketClient>(8192, 1024);
  client->_usePool = true;
  ClientEvents events(*client);
  uint16_t closed = LoopbackPeer::ClosedPort();
  std::atomic<bool> stop{false};
  std::thread sender([&] {
    while (!stop) {
      // At any moment these nodes may be connected, connecting or gone, so the outcome of a send
      // is not checked.
      for (int n = 0; n < 4; ++n) client->Send("n" + std::to_string(n), 1, Bytes(10, 1));
      client->GetAllNodeNames();
    }
  });
  for (int round = 0; round < 40; ++round) {
    std::string name = "n" + std::to_string(round % 4);
    client->RegisterServerNode(name, "127.0.0.1", round % 5 == 0 ? closed : peer.Port());
    // Odd rounds remove only n0 or n2: round 1 registers n1 and removes n2, round 3 registers n3
    // and removes n0. The names n1 and n3 are registered again without being removed first.
    if (round % 2) client->UnRegisterServerNode("n" + std::to_string((round + 1) % 4));
    client->Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  client->Stop();
  stop = true;
  sender.join();
  client.reset();
  // There is no result to compare; the test passes if it finishes without a crash, a hang or a
  // sanitizer report.
  SUCCEED();
}

// Receiving held and resumed from two threads while frames stream in: the receive loop parks and goes
// on without a lost, doubled or reordered packet.
TEST(NetRace, ReceiveHeldAndResumedWhileFramesArrive) {
  LoopbackPeer peer;
  auto client = std::make_unique<AsyncBinarySocketClient>(8192, 4096);
  ClientEvents events(*client);
  ASSERT_TRUE(ConnectNode(*client, events, peer));

  constexpr int kFrames = 3000;
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    Bytes stream;
    for (int i = 0; i < kFrames; ++i) {
      // Each body is its frame number in two bytes, high byte first, so frame 258 carries 01 02.
      // This lets the check at the end notice a lost, doubled or reordered frame.
      Bytes f = ResponseFrame(1, Bytes{static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)});
      stream.insert(stream.end(), f.begin(), f.end());
    }
    peer.Write(0, stream, 997);
  });
  std::vector<std::thread> togglers;
  for (int t = 0; t < 2; ++t) {
    togglers.emplace_back([&, t] {
      for (int i = 0; !stop; ++i) {
        // At equal i the two threads make opposite calls, so holding and resuming can overlap.
        if ((i + t) % 2)
          client->HoldReceiving();
        else
          client->ResumeReceiving();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
      }
    });
  }
  auto done = [&] { return events.Count(NetEvent::Receive) >= static_cast<size_t>(kFrames); };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  stop = true;
  for (auto& t : togglers) t.join();
  // The last toggle may have been a hold, which would keep the remaining frames from arriving.
  // Resuming also comes before the writer is joined, as its write could otherwise wait for a
  // client that does not read.
  client->ResumeReceiving();
  writer.join();
  // Fatal assertions are used only after the joins: leaving the test with a joinable std::thread
  // would end the process.
  ASSERT_TRUE(events.WaitCount(NetEvent::Receive, kFrames, std::chrono::seconds(20)));
  int seq = 0;
  for (auto& e : events.All()) {
    if (e.kind != NetEvent::Receive) continue;
    ASSERT_EQ(e.packet->Payload, (Bytes{static_cast<uint8_t>(seq >> 8), static_cast<uint8_t>(seq)}));
    ++seq;
  }
  EXPECT_EQ(seq, kFrames);
  client.reset();
}

// A quit raised from another thread frees a sender waiting on a full queue.
TEST(NetRace, QuitSignalFreesASenderOnAFullQueue) {
  LoopbackPeer peer;
  auto client = std::make_unique<AsyncBinarySocketClient>(8192, 65536, 60000, 5000);
  ClientEvents events(*client);
  ASSERT_TRUE(ConnectNode(*client, events, peer));
  peer.StallReading(true);
  std::atomic<bool> done{false};
  std::thread sender([&] {
    // 3000 payloads of 16 KiB are about 47 MiB, more than the stalled connection is expected to
    // take, so the sender ends up waiting.
    Bytes payload(16384, 1);
    for (int i = 0; i < 3000; ++i) client->Send("g", i, payload);
    done = true;
  });
  std::thread quit([] {
    // The delay gives the queue time to fill, so that the signal meets a waiting sender.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    engine::QuitSignal::Raise();
  });
  quit.join();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(done);
  // The signal is global and would otherwise stay raised for later tests.
  engine::QuitSignal::Clear();
  // If the signal did not free the sender, Stop is the fallback that lets the join below return.
  if (!done) client->Stop();
  sender.join();
  peer.StallReading(false);
  client.reset();
}

}  // namespace
