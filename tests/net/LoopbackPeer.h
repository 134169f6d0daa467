// A game-server stand-in on 127.0.0.1 for the socket tests: accepts connections, records what each
// sends, and writes bytes back in chosen pieces. It can stall reading, close a connection, refuse
// connections (a closed port) or leave connects hanging (a listener whose backlog is full).
#pragma once

#include <asio.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace net_test {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

class LoopbackPeer {
 public:
  enum class Mode { Accept, Hang };
  explicit LoopbackPeer(Mode mode = Mode::Accept);
  ~LoopbackPeer();

  uint16_t Port() const { return port_; }

  // Runs on the peer's accept thread for each new connection before its reader starts.
  void OnAccept(std::function<void(size_t index)> fn);

  bool WaitAccepted(size_t count, std::chrono::milliseconds timeout = 5s);
  size_t Accepted();
  // Bytes received so far on connection `index`.
  Bytes Received(size_t index);
  bool WaitReceived(size_t index, size_t bytes, std::chrono::milliseconds timeout = 5s);
  // Writes the bytes in pieces of `piece` bytes (0: one write), pausing between pieces.
  void Write(size_t index, std::span<const uint8_t> bytes, size_t piece = 0,
             std::chrono::microseconds pause = std::chrono::microseconds(0));
  void Close(size_t index);
  // The read side of connection `index` ended (the client closed, or Close was called).
  bool WaitReadEnded(size_t index, std::chrono::milliseconds timeout = 5s);
  // While stalled, the peer reads nothing, so the client's writes back up.
  void StallReading(bool stall);

  // Hang mode: frees the backlog and starts accepting, so a hanging connect completes on its next try.
  void StartAccepting();

  // A port on which nothing listens.
  static uint16_t ClosedPort();

 private:
  struct Conn {
    asio::ip::tcp::socket socket;
    std::thread reader;
    Bytes received;
    bool readEnded = false;
    explicit Conn(asio::io_context& io) : socket(io) {}
  };
  void AcceptLoop();
  void ReadLoop(Conn* c);

  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_;
  uint16_t port_ = 0;
  Mode mode_;
  std::unique_ptr<asio::ip::tcp::socket> filler_;  // fills the backlog in Hang mode
  std::thread acceptThread_;
  std::mutex mu_;  // guards conns_ contents, onAccept_ and stall_
  std::condition_variable cv_;
  std::vector<std::unique_ptr<Conn>> conns_;
  std::function<void(size_t)> onAccept_;
  bool stall_ = false;
  bool stopping_ = false;
};

// Frames as the server sends them: start byte, N (big-endian), type byte, N body bytes.
Bytes ResponseFrame(uint8_t type, std::span<const uint8_t> body);

}  // namespace net_test
