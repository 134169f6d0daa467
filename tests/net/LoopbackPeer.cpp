#include "tests/net/LoopbackPeer.h"

namespace net_test {

LoopbackPeer::LoopbackPeer(Mode mode) : acceptor_(io_), mode_(mode) {
  asio::ip::tcp::endpoint ep(asio::ip::address_v4::loopback(), 0);
  acceptor_.open(ep.protocol());
  acceptor_.bind(ep);
  acceptor_.listen(mode == Mode::Hang ? 0 : asio::socket_base::max_listen_connections);
  port_ = acceptor_.local_endpoint().port();
  if (mode == Mode::Hang) {
    // One connection fills a backlog of 0; later connects get no answer.
    filler_ = std::make_unique<asio::ip::tcp::socket>(io_);
    filler_->connect(acceptor_.local_endpoint());
    return;
  }
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LoopbackPeer::~LoopbackPeer() {
  {
    std::lock_guard lock(mu_);
    stopping_ = true;
    stall_ = false;
  }
  cv_.notify_all();
  asio::error_code ec;
  if (acceptThread_.joinable()) {
    // A blocking accept does not return when its socket is closed from another thread: wake it.
    asio::ip::tcp::socket wake(io_);
    wake.connect(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), port_), ec);
    acceptThread_.join();
  }
  acceptor_.close(ec);
  std::vector<std::unique_ptr<Conn>> conns;
  {
    std::lock_guard lock(mu_);
    conns.swap(conns_);
  }
  for (auto& c : conns) {
    c->socket.shutdown(asio::socket_base::shutdown_both, ec);
    if (c->reader.joinable()) c->reader.join();
    c->socket.close(ec);
  }
}

void LoopbackPeer::StartAccepting() {
  if (acceptThread_.joinable()) return;
  asio::ip::tcp::socket drop(io_);
  acceptor_.accept(drop);  // the filler
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

void LoopbackPeer::OnAccept(std::function<void(size_t)> fn) {
  std::lock_guard lock(mu_);
  onAccept_ = std::move(fn);
}

void LoopbackPeer::AcceptLoop() {
  for (;;) {
    auto c = std::make_unique<Conn>(io_);
    asio::error_code ec;
    acceptor_.accept(c->socket, ec);
    if (ec) return;
    c->socket.set_option(asio::ip::tcp::no_delay(true), ec);
    Conn* raw = c.get();
    size_t index;
    std::function<void(size_t)> hook;
    {
      std::lock_guard lock(mu_);
      if (stopping_) return;
      conns_.push_back(std::move(c));
      index = conns_.size() - 1;
      hook = onAccept_;
    }
    if (hook) hook(index);
    raw->reader = std::thread([this, raw] { ReadLoop(raw); });
    cv_.notify_all();
  }
}

void LoopbackPeer::ReadLoop(Conn* c) {
  uint8_t buf[65536];
  for (;;) {
    {
      std::unique_lock lock(mu_);
      cv_.wait(lock, [&] { return !stall_ || stopping_; });
    }
    asio::error_code ec;
    size_t n = c->socket.read_some(asio::buffer(buf), ec);
    std::lock_guard lock(mu_);
    if (ec) {
      c->readEnded = true;
      cv_.notify_all();
      return;
    }
    c->received.insert(c->received.end(), buf, buf + n);
    cv_.notify_all();
  }
}

bool LoopbackPeer::WaitAccepted(size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mu_);
  return cv_.wait_for(lock, timeout, [&] { return conns_.size() >= count; });
}

size_t LoopbackPeer::Accepted() {
  std::lock_guard lock(mu_);
  return conns_.size();
}

Bytes LoopbackPeer::Received(size_t index) {
  std::lock_guard lock(mu_);
  return index < conns_.size() ? conns_[index]->received : Bytes{};
}

bool LoopbackPeer::WaitReceived(size_t index, size_t bytes, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mu_);
  return cv_.wait_for(lock, timeout, [&] { return index < conns_.size() && conns_[index]->received.size() >= bytes; });
}

void LoopbackPeer::Write(size_t index, std::span<const uint8_t> bytes, size_t piece, std::chrono::microseconds pause) {
  asio::ip::tcp::socket* s;
  {
    std::lock_guard lock(mu_);
    s = &conns_.at(index)->socket;
  }
  if (piece == 0) piece = bytes.size();
  for (size_t off = 0; off < bytes.size(); off += piece) {
    asio::error_code ec;
    asio::write(*s, asio::buffer(bytes.data() + off, std::min(piece, bytes.size() - off)), ec);
    if (ec) return;
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
  }
}

void LoopbackPeer::Close(size_t index) {
  std::lock_guard lock(mu_);
  asio::error_code ec;
  conns_.at(index)->socket.shutdown(asio::socket_base::shutdown_both, ec);
}

bool LoopbackPeer::WaitReadEnded(size_t index, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mu_);
  return cv_.wait_for(lock, timeout, [&] { return index < conns_.size() && conns_[index]->readEnded; });
}

void LoopbackPeer::StallReading(bool stall) {
  {
    std::lock_guard lock(mu_);
    stall_ = stall;
  }
  cv_.notify_all();
}

uint16_t LoopbackPeer::ClosedPort() {
  asio::io_context io;
  asio::ip::tcp::acceptor a(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  return a.local_endpoint().port();  // closed again when `a` goes
}

Bytes ResponseFrame(uint8_t type, std::span<const uint8_t> body) {
  Bytes f;
  uint32_t n = static_cast<uint32_t>(body.size());
  f.push_back(0xAE);
  f.push_back(static_cast<uint8_t>(n >> 24));
  f.push_back(static_cast<uint8_t>(n >> 16));
  f.push_back(static_cast<uint8_t>(n >> 8));
  f.push_back(static_cast<uint8_t>(n));
  f.push_back(type);
  f.insert(f.end(), body.begin(), body.end());
  return f;
}

}  // namespace net_test
