// A scripted HTTP/1.1 server on 127.0.0.1 for download tests: each path serves a body in one of the ways
// servers fail (or behave). It records every request it sees.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

enum class Mode {
  HonourRange,  // HEAD with the length; GET honours "bytes=a-" and "bytes=a-b" (206, or 416 "*/N")
  IgnoreRange,  // every GET answers 200 with the whole body
  ErrorStatus,  // HEAD fine; GET answers `errorStatus` with an error page as its body
  HeadError,    // HEAD and GET answer `errorStatus`
  NoLength,     // no Content-Length anywhere; bodies end when the connection closes
  Stall,        // GET sends `cutAfter` body bytes, then nothing, holding the connection open
  Drop,         // GET sends `cutAfter` body bytes, then closes the connection
  Slow,         // GET sends the body in `slowChunk` pieces, `slowDelayMs` apart
  HeadLies,     // HEAD reports `headExtra` bytes more than there are; GET honours ranges
  Endless,      // GET answers as HonourRange but without Content-Length, and after the body sends filler
                // bytes until the client goes
  Unsatisfiable,  // HEAD fine; every GET answers 416 with Content-Range "bytes */`rangeTotal`"
};

struct Resource {
  std::string body;
  Mode mode = Mode::HonourRange;
  int errorStatus = 500;
  size_t cutAfter = 0;
  size_t slowChunk = 4096;
  int slowDelayMs = 2;
  int64_t headExtra = 10;
  // GETs after this many answer as HonourRange (-1: never), to let a second attempt succeed.
  int failingGets = -1;
  int64_t rangeTotal = 0;  // Unsatisfiable
};

struct SeenRequest {
  std::string method;
  std::string path;
  std::string range;  // the Range header, "" when absent
  // When the last bytes of the reply went out (the time of the request until then).
  std::chrono::steady_clock::time_point lastSent;
  bool closed = false;  // the connection serving it has closed
};

class HttpFaultServer {
 public:
  HttpFaultServer();
  ~HttpFaultServer();
  HttpFaultServer(const HttpFaultServer&) = delete;
  HttpFaultServer& operator=(const HttpFaultServer&) = delete;

  void Serve(const std::string& path, Resource r);
  std::string Url(const std::string& path) const;
  int port() const;
  std::vector<SeenRequest> Requests() const;
  // The GET requests for one path, in order.
  std::vector<SeenRequest> Gets(const std::string& path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace testing_support
