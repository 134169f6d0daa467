/*
 * Serves scripted HTTP replies over blocking sockets, with one thread accepting and one more
 * thread per connection. A connection thread reads a request head, records it, copies the resource
 * for its path and lets Reply act out the resource's mode, looping while the reply leaves the
 * connection open. The request log, resources, GET counts, sockets and worker list are shared
 * under one mutex, which is not held during network calls. Teardown depends on its order: set the
 * stop flag, wake and join the accept thread, then wake and join the workers.
 */
#include "tests/support/HttpFaultServer.h"

#include <sys/socket.h>

#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace testing_support {

using asio::ip::tcp;

namespace {

// Statuses not listed get the placeholder "Status", so a resource may use any number as its
// errorStatus and still yield a well-formed status line.
const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 206:
      return "Partial Content";
    case 404:
      return "Not Found";
    case 416:
      return "Range Not Satisfiable";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

std::string Lower(std::string s) {
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 127 can give.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// "bytes=a-" or "bytes=a-b"; false for anything else (then the range is ignored, as servers do).
bool ParseRange(const std::string& h, int64_t& first, int64_t& last) {
  if (h.rfind("bytes=", 0) != 0) return false;
  std::string r = h.substr(6);
  size_t dash = r.find('-');
  // A dash at position 0 is the suffix form, such as "bytes=-5", which is treated like any other
  // unsupported range.
  if (dash == std::string::npos || dash == 0) return false;
  try {
    first = std::stoll(r.substr(0, dash));
    // An open end is returned as -1: "bytes=10-" gives 10 and -1, "bytes=10-19" gives 10 and 19.
    // stoll throws on text that is not a number or does not fit, and the catch turns that into
    // false.
    last = dash + 1 < r.size() ? std::stoll(r.substr(dash + 1)) : -1;
  } catch (...) {
    return false;
  }
  return first >= 0;
}

}  // namespace

// `io` is declared before the acceptor and the sockets because they are built on it and must be
// destroyed first.
struct HttpFaultServer::Impl {
  asio::io_context io;
  tcp::acceptor acceptor{io};
  std::thread accept_thread;
  std::atomic<bool> stopping{false};

  mutable std::mutex mu;  // guards resources, requests, gets, sockets, workers
  std::condition_variable stop_cv;
  std::map<std::string, Resource> resources;
  std::map<std::string, int> gets;
  std::vector<SeenRequest> requests;
  std::vector<std::shared_ptr<tcp::socket>> sockets;
  std::vector<std::thread> workers;

  void Accept() {
    while (!stopping) {
      auto sock = std::make_shared<tcp::socket>(io);
      asio::error_code ec;
      acceptor.accept(*sock, ec);
      // The destructor's shutdown of the listening socket makes accept fail, and this return then
      // ends the thread.
      if (ec || stopping) return;
      std::lock_guard lock(mu);
      sockets.push_back(sock);
      // The thread shares ownership of the socket, so it stays valid after being erased from
      // `sockets`. Its std::thread stays in `workers` until the destructor joins it.
      workers.emplace_back([this, sock] {
        Handle(*sock);
        // Closed under the lock, so that the destructor never shuts down a descriptor reused meanwhile.
        std::lock_guard lock(mu);
        asio::error_code ignored;
        sock->shutdown(tcp::socket::shutdown_both, ignored);
        sock->close(ignored);
        sockets.erase(std::remove(sockets.begin(), sockets.end(), sock), sockets.end());
      });
    }
  }

  // Sleeps for up to `ms` milliseconds; true means the server is stopping, false that the time ran
  // out.
  bool WaitStop(int ms) {
    std::unique_lock lock(mu);
    return stop_cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping.load(); });
  }

  static bool Send(tcp::socket& s, const std::string& data) {
    asio::error_code ec;
    asio::write(s, asio::buffer(data), ec);
    return !ec;
  }

  // Send, noting when the request's bytes went out.
  bool SendFor(tcp::socket& s, const std::string& data, size_t index) {
    const bool ok = Send(s, data);
    std::lock_guard lock(mu);
    // Requests are only ever appended, so an index keeps naming the same request while other
    // connections add theirs.
    if (ok && index < requests.size()) requests[index].lastSent = std::chrono::steady_clock::now();
    return ok;
  }

  // Serves requests on one connection until it closes or a reply ends it.
  void Handle(tcp::socket& s) {
    // Lives outside the loop because read_until may read past the blank line; the surplus is the
    // start of the next request on this connection.
    asio::streambuf buf;
    size_t current = 0;  // the index in `requests` of the one being served
    // Its destructor runs on every way out of Handle and marks the request at `current` as closed.
    // `any` stays false until a request is recorded, as index 0 would otherwise mark another
    // connection's request.
    struct Closed {
      Impl* self;
      const size_t& index;
      bool any = false;
      ~Closed() {
        std::lock_guard lock(self->mu);
        if (any && index < self->requests.size()) self->requests[index].closed = true;
      }
    } closed{this, current};
    while (!stopping) {
      asio::error_code ec;
      asio::read_until(s, buf, "\r\n\r\n", ec);
      if (ec) return;
      std::istream in(&buf);
      std::string line;
      std::getline(in, line);
      std::istringstream rl(line);
      SeenRequest req;
      req.lastSent = std::chrono::steady_clock::now();
      rl >> req.method >> req.path;
      // getline strips only the "\n", so the blank line that ends the head arrives as "\r".
      while (std::getline(in, line) && line != "\r" && !line.empty()) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = Lower(line.substr(0, colon));
        std::string value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ')) value.erase(0, 1);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        if (name == "range") req.range = value;
      }
      Resource r;
      bool found;
      int getIndex = 0;
      {
        std::lock_guard lock(mu);
        // The index is taken under the same lock as the push_back, so no other connection can
        // claim it in between.
        current = requests.size();
        closed.any = true;
        requests.push_back(req);
        auto it = resources.find(req.path);
        found = it != resources.end();
        // A copy, so that Serve can replace the resource while this reply is still going out.
        if (found) r = it->second;
        if (req.method == "GET") getIndex = gets[req.path]++;
      }
      if (!found) {
        if (!Send(s, "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found")) return;
        continue;
      }
      // With failingGets = 1, the first GET has index 0 and keeps its mode, while the second has
      // index 1 and is served normally. HEAD requests always keep the mode.
      if (req.method == "GET" && r.failingGets >= 0 && getIndex >= r.failingGets) r.mode = Mode::HonourRange;
      if (!Reply(s, req, r, current)) return;
    }
  }

  // Returns whether the connection stays open for another request.
  bool Reply(tcp::socket& s, const SeenRequest& req, const Resource& r, size_t index) {
    const int64_t n = static_cast<int64_t>(r.body.size());
    const bool head = req.method == "HEAD";
    auto status = [](int code) { return "HTTP/1.1 " + std::to_string(code) + " " + Reason(code) + "\r\n"; };
    // Hides the static Send, so that each write in this method also updates the request's
    // lastSent.
    auto Send = [&](tcp::socket& sock, const std::string& data) { return SendFor(sock, data, index); };

    if (r.mode == Mode::Unsatisfiable && !head) {
      const std::string page = "range not satisfiable";
      return Send(s, status(416) + "Content-Range: bytes */" + std::to_string(r.rangeTotal) +
                         "\r\nContent-Length: " + std::to_string(page.size()) + "\r\n\r\n" + page);
    }
    if (r.mode == Mode::HeadError || (r.mode == Mode::ErrorStatus && !head)) {
      const std::string page = "<html><body>error " + std::to_string(r.errorStatus) + " page</body></html>";
      std::string h = status(r.errorStatus) + "Content-Length: " + std::to_string(page.size()) + "\r\n\r\n";
      // A HEAD reply carries the page's Content-Length but no body, as HTTP requires.
      return Send(s, head ? h : h + page);
    }
    if (r.mode == Mode::NoLength) {
      std::string h = status(200) + "Connection: close\r\n\r\n";
      Send(s, head ? h : h + r.body);
      // Without a length, closing the connection is what tells the client that the body is over.
      return false;
    }
    if (head) {
      // A 100-byte body with headExtra = 10 is announced as 110 bytes in HeadLies mode.
      const int64_t len = r.mode == Mode::HeadLies ? n + r.headExtra : n;
      return Send(s, status(200) + "Accept-Ranges: bytes\r\nContent-Length: " + std::to_string(len) + "\r\n\r\n");
    }

    int64_t first = 0, last = n - 1;
    bool ranged = false;
    if (r.mode != Mode::IgnoreRange && !req.range.empty()) {
      int64_t a, b;
      if (ParseRange(req.range, a, b)) {
        // For an empty body n is 0, so every range that parses ends here with a 416.
        if (a >= n) {
          const std::string page = "range not satisfiable";
          return Send(s, status(416) + "Content-Range: bytes */" + std::to_string(n) +
                             "\r\nContent-Length: " + std::to_string(page.size()) + "\r\n\r\n" + page);
        }
        first = a;
        // Open or overlong ends are clamped to the last byte: for n = 100, "bytes=90-200" gives 90
        // to 99, a part of 10 bytes.
        last = (b < 0 || b >= n) ? n - 1 : b;
        ranged = true;
      }
    }
    const std::string part = r.body.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
    std::string h = ranged ? status(206) + "Content-Range: bytes " + std::to_string(first) + "-" +
                                 std::to_string(last) + "/" + std::to_string(n) + "\r\n"
                           : status(200);
    if (r.mode == Mode::Endless) {
      if (!Send(s, h + "Connection: close\r\n\r\n" + part)) return false;
      const std::string filler(16384, 'f');
      // Runs until a write fails, because the client has gone or the destructor shut the socket
      // down, or until the stop flag is seen.
      while (!stopping && Send(s, filler)) {
      }
      return false;
    }
    // Announces the full part even when the mode sends less of it: a 100-byte part with cutAfter =
    // 30 promises 100 bytes and delivers 30, which lets the client notice the loss.
    h += "Content-Length: " + std::to_string(part.size()) + "\r\n\r\n";
    if (!Send(s, h)) return false;

    switch (r.mode) {
      case Mode::Stall:
        Send(s, part.substr(0, std::min(r.cutAfter, part.size())));
        // Holds the connection open for up to a minute, but wakes at once when the server is
        // destroyed.
        WaitStop(60000);
        return false;
      case Mode::Drop:
        Send(s, part.substr(0, std::min(r.cutAfter, part.size())));
        return false;
      case Mode::Slow:
        // A 10000-byte part in chunks of 4096 goes out as 4096, 4096 and 1808 bytes, with a pause
        // after each one, the last included.
        for (size_t off = 0; off < part.size(); off += r.slowChunk) {
          if (!Send(s, part.substr(off, r.slowChunk))) return false;
          if (WaitStop(r.slowDelayMs)) return false;
        }
        return true;
      default:
        return Send(s, part);
    }
  }
};

HttpFaultServer::HttpFaultServer() : impl_(std::make_unique<Impl>()) {
  // Port 0 lets the system choose a free port, which port() reads back from the bound socket.
  tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), 0);
  impl_->acceptor.open(ep.protocol());
  impl_->acceptor.set_option(tcp::acceptor::reuse_address(true));
  impl_->acceptor.bind(ep);
  impl_->acceptor.listen();
  // Started last, once the socket is listening, so a client can connect as soon as the constructor
  // returns.
  impl_->accept_thread = std::thread([this] { impl_->Accept(); });
}

HttpFaultServer::~HttpFaultServer() {
  Impl& m = *impl_;
  {
    std::lock_guard lock(m.mu);
    // Set under the lock so that a thread in WaitStop cannot test the flag, find it false and then
    // miss the notification.
    m.stopping = true;
  }
  m.stop_cv.notify_all();
  // shutdown() wakes threads blocked in accept and read; closing from another thread would race.
  ::shutdown(m.acceptor.native_handle(), SHUT_RDWR);
  // Once this thread has ended, no further sockets or workers can be added, so the lists handled
  // below are final.
  m.accept_thread.join();
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(m.mu);
    for (auto& s : m.sockets) ::shutdown(s->native_handle(), SHUT_RDWR);
    // The threads are moved out and joined without the lock, because each worker needs `mu` to
    // finish; joining while holding it would deadlock.
    workers.swap(m.workers);
  }
  for (auto& t : workers) t.join();
}

void HttpFaultServer::Serve(const std::string& path, Resource r) {
  std::lock_guard lock(impl_->mu);
  impl_->resources[path] = std::move(r);
  // Serving a path again restarts its count, so failingGets applies afresh to the new resource.
  impl_->gets[path] = 0;
}

int HttpFaultServer::port() const { return impl_->acceptor.local_endpoint().port(); }

std::string HttpFaultServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port()) + path;
}

std::vector<SeenRequest> HttpFaultServer::Requests() const {
  std::lock_guard lock(impl_->mu);
  return impl_->requests;
}

std::vector<SeenRequest> HttpFaultServer::Gets(const std::string& path) const {
  std::vector<SeenRequest> out;
  // Works on the copy returned by Requests(), so the lock is not held while filtering.
  for (auto& r : Requests())
    if (r.method == "GET" && r.path == path) out.push_back(r);
  return out;
}

}  // namespace testing_support
