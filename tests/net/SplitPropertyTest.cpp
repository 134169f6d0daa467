// Property: however a valid byte stream of frames is split into writes and reads, the client delivers the
// same packets in the same order.
#include <gtest/gtest.h>

#include <random>

#include "net/AsyncBinarySocketClient.h"
#include "tests/net/ClientEvents.h"
#include "tests/net/LoopbackPeer.h"

namespace {

using namespace net_test;
using Yorvu::Quorlin::Client::AsyncBinarySocketClient;

TEST(SplitProperty, AnySplitYieldsTheSamePacketsInOrder) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed);
    // Receive buffers as small as one byte force a read per byte whatever TCP coalesces.
    const int buffers[] = {1, 2, 5, 6, 7, 64, 1000, 65536};
    int messageBuffer = buffers[rng() % std::size(buffers)];

    std::vector<std::pair<int, Bytes>> frames;
    Bytes stream;
    int count = 20 + static_cast<int>(rng() % 60);
    for (int i = 0; i < count; ++i) {
      size_t len = 1 + (rng() % 4 == 0 ? rng() % 3000 : rng() % 20);
      Bytes body(len);
      for (auto& b : body) b = static_cast<uint8_t>(rng());
      int type = static_cast<int>(rng() % 256);
      Bytes f = ResponseFrame(static_cast<uint8_t>(type), body);
      stream.insert(stream.end(), f.begin(), f.end());
      frames.emplace_back(type, std::move(body));
    }

    LoopbackPeer peer;
    auto client = std::make_unique<AsyncBinarySocketClient>(8192, messageBuffer);
    ClientEvents events(*client);
    ASSERT_TRUE(client->RegisterServerNode("p", "127.0.0.1", peer.Port()));
    ASSERT_TRUE(events.WaitCount(NetEvent::Connect, 1));
    ASSERT_TRUE(peer.WaitAccepted(1));

    // Random cut points, some writes separated by a pause so that they arrive as separate reads.
    for (size_t off = 0; off < stream.size();) {
      size_t piece = 1 + rng() % (rng() % 2 ? 8 : 700);
      piece = std::min(piece, stream.size() - off);
      peer.Write(0, std::span<const uint8_t>(stream.data() + off, piece));
      if (rng() % 8 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
      off += piece;
    }
    ASSERT_TRUE(events.WaitCount(NetEvent::Receive, static_cast<size_t>(count), std::chrono::seconds(20)))
        << "seed " << seed << " buffer " << messageBuffer;
    std::vector<NetEvent> got;
    for (auto& e : events.All())
      if (e.kind == NetEvent::Receive) got.push_back(e);
    ASSERT_EQ(got.size(), frames.size()) << "seed " << seed;
    for (size_t i = 0; i < frames.size(); ++i) {
      ASSERT_EQ(got[i].packet->cmd, frames[i].first) << "seed " << seed << " frame " << i;
      ASSERT_EQ(*got[i].packet->Payload, frames[i].second) << "seed " << seed << " frame " << i;
    }
    client.reset();
  }
}

}  // namespace
