// One HTTP request driven from the main thread without blocking: each Pump() moves the transfer on as
// far as the sockets allow and returns at once. Body bytes collect until taken. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "content/Http.h"

namespace content {

class FrameRequest {
 public:
  enum class Method { Head, Get };

  // Starts the request. `range`: the value of a "Range" header ("" for none).
  FrameRequest(const std::string& url, Method method, const std::string& range = "");
  ~FrameRequest();
  FrameRequest(const FrameRequest&) = delete;
  FrameRequest& operator=(const FrameRequest&) = delete;

  // Advances the transfer; true once it is done.
  bool Pump();
  bool isDone() const { return done_; }
  // Stops the transfer; it counts as done, without an error.
  void Abort();

  // A failure of the connection or the transfer (refused, dropped, stalled), "" for none.
  const std::string& networkError() const { return network_error_; }
  // The error status line for a status of 400 and above, "" otherwise.
  std::string httpError() const;
  // networkError(), else httpError(): what a failed request reports.
  std::string error() const;

  const http::ReplyHeaders& reply() const { return reply_; }
  // Body bytes received since the last call.
  std::string TakeBody();
  bool hasBody() const { return !body_.empty(); }

 private:
  static size_t OnBody(char* data, size_t size, size_t n, void* user);

  struct Handles;
  std::unique_ptr<Handles> h_;
  http::ReplyHeaders reply_;
  std::string body_;
  std::string network_error_;
  char err_[CURL_ERROR_SIZE] = {0};
  bool done_ = false;
};

}  // namespace content
