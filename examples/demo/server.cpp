// zvdemo-server PORT_FILE [SECONDS]: the demo's game-server stand-in on 127.0.0.1. Writes the port it
// listens on to PORT_FILE, answers every request frame (0xAE, N big-endian, N payload bytes, 0xAF) with
// a response frame of type 2 carrying the same payload (start byte, N big-endian, type byte, N bytes),
// and exits after SECONDS (default 60) or when killed.
#include <asio.hpp>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using asio::ip::tcp;

void Serve(tcp::socket socket) {
  try {
    std::vector<uint8_t> in;
    uint8_t buf[4096];
    while (true) {
      size_t n = socket.read_some(asio::buffer(buf));
      in.insert(in.end(), buf, buf + n);
      while (in.size() >= 6) {
        uint32_t len = (uint32_t{in[1]} << 24) | (uint32_t{in[2]} << 16) | (uint32_t{in[3]} << 8) | in[4];
        if (in.size() < 6 + static_cast<size_t>(len)) break;
        std::vector<uint8_t> body(in.begin() + 5, in.begin() + 5 + len);
        in.erase(in.begin(), in.begin() + 6 + len);
        if (body.empty()) body.push_back(0);  // a response body has at least one byte
        std::vector<uint8_t> out = {0xAE, static_cast<uint8_t>(body.size() >> 24), static_cast<uint8_t>(body.size() >> 16),
                                    static_cast<uint8_t>(body.size() >> 8), static_cast<uint8_t>(body.size()), 2};
        out.insert(out.end(), body.begin(), body.end());
        asio::write(socket, asio::buffer(out));
        std::printf("zvdemo-server: answered a request of %zu bytes\n", body.size());
        std::fflush(stdout);
      }
    }
  } catch (const std::exception&) {
    // the client went away
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zvdemo-server PORT_FILE [SECONDS]\n");
    return 2;
  }
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 60;
  asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  {
    std::ofstream(argv[1]) << acceptor.local_endpoint().port() << "\n";
  }
  std::thread([seconds] {
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    std::_Exit(0);
  }).detach();
  while (true) {
    tcp::socket s(io);
    acceptor.accept(s);
    std::thread(Serve, std::move(s)).detach();
  }
}
