// The web request over files, package entries and a real HTTP peer on loopback.
#include <asio.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/engine/Settings.h"
#include "platform/engine/WebRequest.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipFixture.h"

namespace engine_test {
namespace {

using engine::WebRequest;
using namespace std::chrono_literals;
using testing_support::MakeZip;
using testing_support::TempDir;
using testing_support::WriteFile;

// Polls, because the transfer goes on after Send has returned. A request that hangs gives false
// once the timeout has passed, so the test fails and does not block. The steady clock keeps
// changes of the system time from moving the deadline.
bool WaitDone(WebRequest& r, std::chrono::milliseconds timeout = 10s) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!r.isDone()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Sends and waits, so callers can read the result at once. The check is EXPECT because ASSERT
// cannot be used in a function that returns a value; after a timeout the unfinished request is
// still returned.
std::shared_ptr<WebRequest> Fetch(const std::string& uri, bool head = false) {
  auto r = head ? WebRequest::Head(uri) : WebRequest::Get(uri);
  r->Send();
  EXPECT_TRUE(WaitDone(*r)) << uri;
  return r;
}

TEST(WebRequestTest, ReadsFilesAndPackageEntries) {
  TempDir dir;
  WriteFile(dir / "ver.txt", "1.2.3");
  WriteFile(dir / "a b.txt", "spaced");
  MakeZip(dir / "app.zip", {{"assets/ver.txt", "4.5.6"}});
  const std::string root = dir.str();

  struct Case {
    const char* name;
    std::string uri;
    WebRequest::Result result;
    std::string text;
  };
  const Case cases[] = {
      {"file URI", "file://" + root + "/ver.txt", WebRequest::Result::Success, "1.2.3"},
      {"percent escapes", "file://" + root + "/a%20b.txt", WebRequest::Result::Success, "spaced"},
      {"plain absolute path", root + "/ver.txt", WebRequest::Result::Success, "1.2.3"},
      {"package entry", "jar:file://" + root + "/app.zip!/assets/ver.txt", WebRequest::Result::Success, "4.5.6"},
      {"missing file", "file://" + root + "/none.txt", WebRequest::Result::ConnectionError, ""},
      {"a folder", "file://" + root, WebRequest::Result::ConnectionError, ""},
      {"missing entry", "jar:file://" + root + "/app.zip!/assets/none.txt", WebRequest::Result::ConnectionError, ""},
      {"missing package", "jar:file://" + root + "/none.zip!/assets/ver.txt", WebRequest::Result::ConnectionError, ""},
      {"package URI without entry", "jar:file://" + root + "/app.zip", WebRequest::Result::ConnectionError, ""},
      {"relative file URI", "file://ver.txt", WebRequest::Result::ConnectionError, ""},
      {"unknown scheme", "ftp://127.0.0.1/ver.txt", WebRequest::Result::ConnectionError, ""},
      {"relative path", "ver.txt", WebRequest::Result::ConnectionError, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Fetch(c.uri);
    EXPECT_EQ(r->result(), c.result);
    EXPECT_EQ(r->text(), c.text);
    // An error text is present exactly when the request did not succeed; on failure it is also
    // printed to help find the cause.
    EXPECT_EQ(r->error().empty(), c.result == WebRequest::Result::Success) << r->error();
  }
}

TEST(WebRequestTest, HeadReadsNoBodyAndDisposeForgetsTheData) {
  TempDir dir;
  WriteFile(dir / "f.txt", "body");
  auto head = Fetch("file://" + dir.str() + "/f.txt", true);
  EXPECT_EQ(head->result(), WebRequest::Result::Success);
  EXPECT_EQ(head->text(), "");

  auto get = Fetch("file://" + dir.str() + "/f.txt");
  // The size is read before the data is disposed of, to show that the four bytes of "body" had
  // really arrived and that the empty text afterwards comes from DisposeData.
  EXPECT_EQ(get->downloadedBytes(), 4);
  get->DisposeData();
  EXPECT_EQ(get->text(), "");
}

// An HTTP/1.1 peer on 127.0.0.1 answering by path; every request's head is kept.
class HttpPeer {
 public:
  // Port 0 lets the system pick a free port, which is read back before the thread starts, so Url
  // works as soon as the constructor returns. The thread is started in the body because mu_ and
  // requests_ are declared after thread_ and would not exist yet in the initialiser list.
  HttpPeer() : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
    port_ = acceptor_.local_endpoint().port();
    thread_ = std::thread([this] { Loop(); });
  }
  // The flag is set before the wake-up connection, so that Loop sees it when accept returns.
  // Joining must come before the members go away, since the thread uses them. A "/slow" connection
  // ends when its client closes, so a request for it has to be finished or dropped before the peer
  // is destroyed.
  ~HttpPeer() {
    stopping_ = true;
    // A blocking accept does not return on close: one last connection wakes it.
    asio::error_code ec;
    asio::ip::tcp::socket wake(io_);
    wake.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_), ec);
    thread_.join();
    acceptor_.close(ec);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Returns a copy made under the lock, because the thread may append while the caller is still
  // reading.
  std::vector<std::string> Requests() {
    std::lock_guard lock(mu_);
    return requests_;
  }

 private:
  // Serves one connection at a time and one request on each: the socket is local to the loop body
  // and closes at the end of the round. A followed redirect therefore arrives as a new connection
  // and a new entry in requests_.
  void Loop() {
    while (!stopping_) {
      asio::ip::tcp::socket s(io_);
      asio::error_code ec;
      acceptor_.accept(s, ec);
      if (ec || stopping_) return;
      std::string head;
      char buf[1024];
      // The head may come in several pieces, so reading goes on until the blank line that ends it.
      // GET and HEAD carry no body here, so nothing after that line is needed.
      while (head.find("\r\n\r\n") == std::string::npos) {
        size_t n = s.read_some(asio::buffer(buf), ec);
        if (ec) break;
        head.append(buf, n);
      }
      {
        // The head is stored before the reply is written, so a client that has its answer will
        // find its own request in Requests().
        std::lock_guard lock(mu_);
        requests_.push_back(head);
      }
      // Takes the text between the first two spaces: "GET /ok HTTP/1.1" gives "/ok". With no space
      // at all npos + 1 wraps to 0, and whatever was read is taken as the path.
      std::string path = head.substr(head.find(' ') + 1);
      path = path.substr(0, path.find(' '));
      std::string reply;
      // The method is not looked at, so a HEAD for "/ok" is sent "hello" as well, and an empty
      // text must be the client's doing. "/slow" promises 100000 bytes and sends four, which keeps
      // its transfer unfinished.
      if (path == "/ok")
        reply = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nX-Test: yes\r\nConnection: close\r\n\r\nhello";
      else if (path == "/redirect")
        reply = "HTTP/1.1 302 Found\r\nLocation: /ok\r\nContent-Length: 0\r\n\r\n";
      else if (path == "/loop")
        reply = "HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      else if (path == "/to-file")
        reply = "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\n\r\n";
      else if (path == "/slow")
        reply = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\npart";
      else
        reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\nConnection: close\r\n\r\ngone";
      asio::write(s, asio::buffer(reply), ec);
      if (path == "/slow") {  // holds the reply open until the client gives up
        while (!stopping_ && s.read_some(asio::buffer(buf), ec) > 0 && !ec) {
        }
      }
    }
  }

  // Declared first because the acceptor and the sockets are built on it, and so destroyed after
  // the acceptor.
  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_;
  uint16_t port_ = 0;
  // Set by the thread that destroys the peer and read by Loop, hence atomic.
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  std::mutex mu_;  // guards requests_
  std::vector<std::string> requests_;
};

TEST(WebRequestTest, ABodyPastTheBoundEndsTheRequest) {
  TempDir dir;
  WriteFile(dir / "ver.txt", "1.2.3");
  MakeZip(dir / "app.zip", {{"assets/ver.txt", "4.5.6"}});
  HttpPeer peer;  // "/ok" answers "hello"
  const std::string root = dir.str();
  // The three sources all hold five bytes, so a bound of 4 must fail and a bound of 5 must pass:
  // the limit itself is still allowed.
  const struct {
    const char* name;
    std::string uri;
    int64_t bound;
    bool ok;
  } cases[] = {
      {"file over the bound", "file://" + root + "/ver.txt", 4, false},
      {"file of the bound", "file://" + root + "/ver.txt", 5, true},
      {"package entry over the bound", "jar:file://" + root + "/app.zip!/assets/ver.txt", 4, false},
      {"package entry of the bound", "jar:file://" + root + "/app.zip!/assets/ver.txt", 5, true},
      {"http body over the bound", peer.Url("/ok"), 4, false},
      {"http body of the bound", peer.Url("/ok"), 5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = WebRequest::Get(c.uri);
    // The bound has to be in place before Send starts the transfer.
    r->SetMaxBytes(c.bound);
    r->Send();
    ASSERT_TRUE(WaitDone(*r));
    if (c.ok) {
      EXPECT_EQ(r->result(), WebRequest::Result::Success) << r->error();
      EXPECT_EQ(r->text().size(), 5u);
    } else {
      EXPECT_EQ(r->result(), WebRequest::Result::ConnectionError);
      // The fixed 4 is right for all the failing rows, since they share that bound.
      EXPECT_EQ(r->error(), c.uri + " is longer than 4 bytes");
    }
  }
}

TEST(WebRequestTest, HttpRepliesErrorsAndRedirects) {
  HttpPeer peer;
  struct Case {
    const char* name;
    std::string path;
    WebRequest::Result result;
    long code;
    std::string text;
    std::string error;
  };
  // After a redirect the code is that of the final reply, 200 and not 302. A 404 still delivers
  // its body next to the error.
  const Case cases[] = {
      {"200 with a body", "/ok", WebRequest::Result::Success, 200, "hello", ""},
      {"redirect within http", "/redirect", WebRequest::Result::Success, 200, "hello", ""},
      {"404 is an HTTP error with its status line", "/none", WebRequest::Result::ProtocolError, 404, "gone",
       "HTTP/1.1 404 Not Found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = Fetch(peer.Url(c.path));
    EXPECT_EQ(r->result(), c.result);
    EXPECT_EQ(r->responseCode(), c.code);
    EXPECT_EQ(r->text(), c.text);
    EXPECT_EQ(r->error(), c.error);
  }
  auto ok = Fetch(peer.Url("/ok"));
  // The peer sends "X-Test", so finding it in lower case shows that header names match without
  // regard to case. An absent header gives an empty string.
  EXPECT_EQ(ok->GetResponseHeader("x-test"), "yes");
  EXPECT_EQ(ok->GetResponseHeader("Content-Length"), "5");
  EXPECT_EQ(ok->GetResponseHeader("absent"), "");
}

TEST(WebRequestTest, ARedirectNeverLeavesHttp) {
  HttpPeer peer;
  auto r = Fetch(peer.Url("/to-file"));
  EXPECT_EQ(r->result(), WebRequest::Result::ConnectionError);
  EXPECT_EQ(r->text(), "");
}

TEST(WebRequestTest, RedirectsStopAtTheSharedLimit) {
  const struct {
    const char* name;
    std::optional<int64_t> limit;  // "engine.http_max_redirects"
    // The first request plus one for each redirect followed: a limit of 3 gives 4 requests, and
    // the default count of 21 means that 20 are followed.
    size_t requests;
  } cases[] = {
      {"the default", std::nullopt, 21},
      {"a setting", 3, 4},
      {"none followed", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new peer for each case, so that its request count starts at zero.
    HttpPeer peer;
    if (c.limit) engine::Settings::Set("engine.http_max_redirects", *c.limit);
    auto r = Fetch(peer.Url("/loop"));
    // Fetch has waited for the end, so the setting held for the whole transfer. Removing it before
    // the checks keeps it from reaching other cases and tests.
    engine::Settings::Remove("engine.http_max_redirects");
    EXPECT_EQ(r->result(), WebRequest::Result::ConnectionError);
    EXPECT_NE(r->error().find("redirect"), std::string::npos) << r->error();
    EXPECT_EQ(peer.Requests().size(), c.requests);
  }
}

TEST(WebRequestTest, HeadersAndMethodReachThePeer) {
  HttpPeer peer;
  auto r = WebRequest::Get(peer.Url("/ok"));
  r->SetRequestHeader("Range", "bytes=1000-5000");
  r->Send();
  ASSERT_TRUE(WaitDone(*r));
  auto head = Fetch(peer.Url("/ok"), true);
  EXPECT_EQ(head->text(), "");
  auto requests = peer.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // rfind with position 0 can match only at the start, so this tests for a prefix. The entries are
  // in the order sent because the first request was finished before the HEAD went out.
  EXPECT_EQ(requests[0].rfind("GET /ok HTTP/1.1\r\n", 0), 0u);
  EXPECT_NE(requests[0].find("\r\nRange: bytes=1000-5000\r\n"), std::string::npos);
  EXPECT_EQ(requests[1].rfind("HEAD /ok HTTP/1.1\r\n", 0), 0u);
}

TEST(WebRequestTest, AbortEndsARunningTransferAndKeepsWhatArrived) {
  HttpPeer peer;
  auto r = WebRequest::Get(peer.Url("/slow"));
  r->Send();
  // Waits until the four bytes of "part" have arrived, so that the text left after the abort is
  // known. The deadline keeps the loop from running forever if they do not come.
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (r->downloadedBytes() < 4 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  EXPECT_FALSE(r->isDone());
  r->Abort();
  ASSERT_TRUE(WaitDone(*r));
  EXPECT_EQ(r->result(), WebRequest::Result::ConnectionError);
  EXPECT_EQ(r->error(), "Request aborted");
  EXPECT_EQ(r->text(), "part");
}

// Nothing waits between Send and the drop, so it can fall before the connection is made or in the
// middle of the body. Dropping the request here, before the peer goes, also lets the peer leave
// its "/slow" read.
TEST(WebRequestTest, DroppingARunningRequestWaitsForItsTransfer) {
  HttpPeer peer;
  auto r = WebRequest::Get(peer.Url("/slow"));
  r->Send();
  r.reset();  // aborts and joins; nothing runs on afterwards (the sanitizers would tell)
}

}  // namespace
}  // namespace engine_test
