// Socket stack: frame parser throughput over small (16-byte) and large (16 KiB) frames, alone and with the
// packet each frame becomes; loopback round trips through the client against a plain blocking-socket
// ping-pong with the same peer (the baseline); and pipelined messages per second against the same burst
// written with blocking calls. Ratios above 1 mean the client is slower than its baseline.
#include <benchmark/benchmark.h>

#include <asio.hpp>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "bench/Ratio.h"
#include "net/AsyncBinarySocketClient.h"

namespace {

using namespace Yorvu::Quorlin;
using Client::AsyncBinaryProtocol;
using Client::AsyncBinarySocketClient;
using SocketBase::Bytes;
using SocketBase::Packet;
using SocketBase::PacketPtr;

Bytes Frames(size_t frameSize, size_t total) {
  Bytes out;
  uint32_t n = static_cast<uint32_t>(frameSize - 6);
  while (out.size() + frameSize <= total) {
    out.push_back(0xAE);
    out.push_back(static_cast<uint8_t>(n >> 24));
    out.push_back(static_cast<uint8_t>(n >> 16));
    out.push_back(static_cast<uint8_t>(n >> 8));
    out.push_back(static_cast<uint8_t>(n));
    out.push_back(7);
    out.insert(out.end(), n, 0x5A);
  }
  return out;
}

void BM_ParseFrames(benchmark::State& state) {
  Bytes stream = Frames(static_cast<size_t>(state.range(0)), 4 << 20);
  AsyncBinaryProtocol p;
  size_t frames = 0;
  for (auto _ : state) {
    std::span<const uint8_t> rest(stream);
    int n = 0;
    while (auto r = p.FindResponse(nullptr, rest, n)) {
      benchmark::DoNotOptimize(r->Buffer.data());
      rest = rest.subspan(static_cast<size_t>(n));
      ++frames;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseFrames)->Arg(16)->Arg(16384);

// What the receive path does per frame: parse, then a packet owning a copy of the body.
void BM_ParseToPackets(benchmark::State& state) {
  Bytes stream = Frames(static_cast<size_t>(state.range(0)), 4 << 20);
  AsyncBinaryProtocol p;
  for (auto _ : state) {
    std::span<const uint8_t> rest(stream);
    int n = 0;
    while (auto r = p.FindResponse(nullptr, rest, n)) {
      auto packet = std::make_shared<Packet>(r->cmd, Bytes(r->Buffer.begin(), r->Buffer.end()));
      benchmark::DoNotOptimize(packet.get());
      rest = rest.subspan(static_cast<size_t>(n));
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ParseToPackets)->Arg(16)->Arg(16384);

// The loopback peer: answers every request frame (AE, N, payload, AF) with a response frame (AE, N, type
// 1, payload) in one write per read, so pipelined requests get batched answers.
class EchoPeer {
 public:
  EchoPeer() : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
    port_ = acceptor_.local_endpoint().port();
    thread_ = std::thread([this] { Serve(); });
  }
  ~EchoPeer() {
    stop_ = true;
    asio::error_code ec;
    asio::ip::tcp::socket wake(io_);
    wake.connect(acceptor_.local_endpoint(), ec);
    thread_.join();
  }
  uint16_t Port() const { return port_; }

 private:
  void Serve() {
    while (!stop_) {
      asio::ip::tcp::socket s(io_);
      asio::error_code ec;
      acceptor_.accept(s, ec);
      if (ec || stop_) return;
      s.set_option(asio::ip::tcp::no_delay(true));
      std::thread([sock = std::move(s)]() mutable { Echo(sock); }).detach();
    }
  }
  static void Echo(asio::ip::tcp::socket& s) {
    Bytes in, out;
    uint8_t buf[65536];
    for (;;) {
      asio::error_code ec;
      size_t got = s.read_some(asio::buffer(buf), ec);
      if (ec) return;
      in.insert(in.end(), buf, buf + got);
      size_t off = 0;
      out.clear();
      while (in.size() - off >= 6) {
        uint32_t n = uint32_t(in[off + 1]) << 24 | uint32_t(in[off + 2]) << 16 | uint32_t(in[off + 3]) << 8 | in[off + 4];
        if (in.size() - off < n + 6) break;
        out.insert(out.end(), in.begin() + static_cast<long>(off), in.begin() + static_cast<long>(off) + 5);
        out.push_back(1);
        out.insert(out.end(), in.begin() + static_cast<long>(off) + 5, in.begin() + static_cast<long>(off) + 5 + n);
        off += n + 6;
      }
      in.erase(in.begin(), in.begin() + static_cast<long>(off));
      if (!out.empty()) asio::write(s, asio::buffer(out), ec);
      if (ec) return;
    }
  }

  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_;
  uint16_t port_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

EchoPeer& Peer() {
  static EchoPeer peer;
  return peer;
}

const Bytes kSmallPayload(10, 0x33);  // a 16-byte request frame, answered with a 16-byte response frame

// Baseline: one blocking socket, write a request, read the whole answer.
void BM_BlockingPingPong(benchmark::State& state) {
  asio::io_context io;
  asio::ip::tcp::socket s(io);
  s.connect(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), Peer().Port()));
  s.set_option(asio::ip::tcp::no_delay(true));
  Bytes frame = AsyncBinarySocketClient::BuildFrame(kSmallPayload);
  Bytes answer(16);
  for (auto _ : state) {
    asio::write(s, asio::buffer(frame));
    asio::read(s, asio::buffer(answer));
  }
  state.counters["round trips/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BlockingPingPong)->UseRealTime();

// Baseline for the pipelined client: the same burst as separate blocking writes, then every answer.
void BM_BlockingPipelined(benchmark::State& state) {
  asio::io_context io;
  asio::ip::tcp::socket s(io);
  s.connect(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), Peer().Port()));
  s.set_option(asio::ip::tcp::no_delay(true));
  Bytes frame = AsyncBinarySocketClient::BuildFrame(kSmallPayload);
  const int64_t burst = 256;
  Bytes answers(16 * burst);
  for (auto _ : state) {
    for (int64_t i = 0; i < burst; ++i) asio::write(s, asio::buffer(frame));
    asio::read(s, asio::buffer(answers));
  }
  state.counters["messages/s"] = benchmark::Counter(static_cast<double>(state.iterations() * burst), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BlockingPipelined)->UseRealTime();

struct ClientRig {
  ClientRig() : client(8192, 65536, 5000, 5000) {
    client.OnReceive.Add(this, [this](const std::string&, const PacketPtr&) {
      received.fetch_add(1, std::memory_order_release);
      if (onReceive) onReceive();
    });
    client.OnConnect.Add(this, [this](const std::string&, const std::string& r) { connected = r == "true" ? 1 : -1; });
    client.RegisterServerNode("bench", "127.0.0.1", Peer().Port());
    while (connected == 0) std::this_thread::yield();
  }
  void WaitFor(int64_t n) {
    while (received.load(std::memory_order_acquire) < n) {
    }
  }
  AsyncBinarySocketClient client;
  std::atomic<int> connected{0};
  std::atomic<int64_t> received{0};
  std::function<void()> onReceive;
};

// The game's pattern: the caller's thread sends, the answer arrives on a socket thread.
void BM_ClientPingPong(benchmark::State& state) {
  ClientRig rig;
  int64_t n = 0;
  for (auto _ : state) {
    rig.client.Send("bench", 1, kSmallPayload);
    rig.WaitFor(++n);
  }
  state.counters["round trips/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClientPingPong)->UseRealTime();

// The next request leaves from the receive handler itself: the stack's own cost without a thread hand-off.
void BM_ClientPingPongFromHandler(benchmark::State& state) {
  ClientRig rig;
  std::atomic<int64_t> budget{0};
  rig.onReceive = [&] {
    if (budget.fetch_sub(1, std::memory_order_relaxed) > 1) rig.client.Send("bench", 1, kSmallPayload);
  };
  const int64_t batch = 1000;
  int64_t done = 0;
  // Each batch counts as `batch` iterations, so the time per iteration is one round trip.
  while (state.KeepRunningBatch(batch)) {
    budget = batch;
    rig.client.Send("bench", 1, kSmallPayload);
    done += batch;
    rig.WaitFor(done);
  }
  state.counters["round trips/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClientPingPongFromHandler)->UseRealTime();

// Pipelined: a burst of requests, then wait for all answers.
void BM_ClientPipelined(benchmark::State& state) {
  ClientRig rig;
  const int64_t burst = 256;
  int64_t done = 0;
  for (auto _ : state) {
    for (int64_t i = 0; i < burst; ++i) rig.client.Send("bench", 1, kSmallPayload);
    done += burst;
    rig.WaitFor(done);
  }
  state.counters["messages/s"] = benchmark::Counter(static_cast<double>(state.iterations() * burst), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClientPipelined)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  bench::AddRatio("BM_ClientPingPong/real_time", "BM_BlockingPingPong/real_time");
  bench::AddRatio("BM_ClientPingPongFromHandler/real_time", "BM_BlockingPingPong/real_time");
  bench::AddRatio("BM_ClientPipelined/real_time", "BM_BlockingPipelined/real_time");
  return bench::RunWithRatios(argc, argv);
}
