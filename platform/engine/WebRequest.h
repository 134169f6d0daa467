// The engine's web request: one GET or HEAD of a URI, run off the main thread, polled from routines.
//
//   auto req = engine::WebRequest::Get(uri);
//   req->Send();
//   while (!req->isDone()) co_await engine::NextFrame();
//   if (req->result() == engine::WebRequest::Result::Success) use(req->text());
//
// URIs: "http://" and "https://" (through Http.h: TLS peers and host names are verified, redirects are
// followed within http and https only), "file://" + an absolute path (percent escapes decoded), an absolute
// path, and "jar:file://" + package + "!/" + entry for an entry of the application package (through
// Package.h: both parts taken as they are, so an entry reads as the asset catalog reads it). Everything else
// fails with a connection error.
//
// Time-outs of http(s) transfers besides SetTimeout are the settings keys::kWebTimeoutMs and
// keys::kWebReadTimeoutMs (SettingsKeys.h); a read time-out ends the transfer with a connection error.
//
// Threads: the owner (one thread at a time, normally the main thread) calls every member; the transfer
// runs on a thread of its own. Dropping the last handle aborts a running transfer and waits for it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace engine {

class WebRequest {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError };

  static std::shared_ptr<WebRequest> Get(std::string uri);
  static std::shared_ptr<WebRequest> Head(std::string uri);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& uri() const { return uri_; }
  const std::string& method() const { return method_; }

  // Before Send: an extra request header (http only), a limit on the whole transfer in seconds (0:
  // none), and a limit on the body's bytes (0: none) past which the request ends with a connection error
  // "<uri> is longer than <n> bytes" before more is read, whatever the scheme.
  void SetRequestHeader(const std::string& name, const std::string& value);
  void SetTimeout(int seconds) { timeout_s_ = seconds; }
  void SetMaxBytes(int64_t bytes) { max_bytes_ = bytes; }

  // Starts the transfer. A second call does nothing.
  void Send();
  // Ends a running transfer with a connection error "Request aborted".
  void Abort();

  bool isDone() const;
  Result result() const;
  // Empty on success; otherwise why it failed (for HTTP errors the status line, "HTTP/1.1 404 Not Found").
  std::string error() const;
  // HTTP status code (0 for other schemes and before a reply).
  long responseCode() const;
  // A reply header by name (case-insensitive), "" when absent; http only.
  std::string GetResponseHeader(const std::string& name) const;

  // Body bytes received so far (all of them once done).
  std::string text() const;
  int64_t downloadedBytes() const;
  // Forgets the received bytes (the download handler's release).
  void DisposeData();

  // Internal: what the request shares with its transfer thread.
  struct Shared;

 private:
  WebRequest(std::string method, std::string uri);

  std::string method_;
  std::string uri_;
  std::map<std::string, std::string> headers_;
  int timeout_s_ = 0;
  int64_t max_bytes_ = 0;
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
};

}  // namespace engine
