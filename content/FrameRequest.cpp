#include "content/FrameRequest.h"

#include <stdexcept>

namespace content {

struct FrameRequest::Handles {
  CURLM* multi = nullptr;
  engine::http::Handle easy;
  curl_slist* headers = nullptr;

  ~Handles() {
    if (multi && easy) curl_multi_remove_handle(multi, easy.get());
    easy.reset();
    if (multi) curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
  }
};

FrameRequest::FrameRequest(const std::string& url, Method method, const std::string& range)
    : h_(std::make_unique<Handles>()) {
  h_->easy = http::NewHandle(url, &reply_, err_);
  h_->multi = curl_multi_init();
  if (!h_->multi) throw std::runtime_error("cannot start a request for " + url);
  CURL* easy = h_->easy.get();
  if (method == Method::Head) curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  if (!range.empty()) {
    // Sent as written: the upper bound is the caller's, not libcurl's range syntax.
    h_->headers = curl_slist_append(nullptr, ("Range: " + range).c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, h_->headers);
  }
  // Larger reads than the default let one pump take more of what has arrived.
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 262144L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &FrameRequest::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_multi_add_handle(h_->multi, easy);
  Pump();
}

FrameRequest::~FrameRequest() = default;

size_t FrameRequest::OnBody(char* data, size_t size, size_t n, void* user) {
  static_cast<FrameRequest*>(user)->body_.append(data, size * n);
  return size * n;
}

bool FrameRequest::Pump() {
  if (done_) return true;
  int running = 0;
  CURLMcode mc = curl_multi_perform(h_->multi, &running);
  if (mc != CURLM_OK) {
    network_error_ = curl_multi_strerror(mc);
    done_ = true;
    return true;
  }
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(h_->multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURLcode rc = msg->data.result;
    if (rc != CURLE_OK) network_error_ = engine::http::TransferError(h_->easy.get(), rc);
    done_ = true;
  }
  return done_;
}

void FrameRequest::Abort() {
  if (done_) return;
  curl_multi_remove_handle(h_->multi, h_->easy.get());
  h_->easy.reset();
  done_ = true;
}

std::string FrameRequest::httpError() const { return reply_.status >= 400 ? http::StatusError(reply_) : std::string(); }

std::string FrameRequest::error() const { return network_error_.empty() ? httpError() : network_error_; }

std::string FrameRequest::TakeBody() {
  std::string out;
  out.swap(body_);
  return out;
}

}  // namespace content
