/*
 * Runs one GET or HEAD on a worker thread and leaves the outcome where the owner can poll it. Send
 * starts the thread, and Run picks a path by the URI's prefix: libcurl, a package entry or a plain
 * file. Body bytes go through Shared::Append, which enforces the size limit, and each path ends in
 * Shared::Finish, which publishes the result. The owner's getters read the same Shared under its
 * mutex. Cancelling is a flag that the destructor raises too, before it joins the worker.
 */
#include "platform/engine/WebRequest.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/Http.h"
#include "platform/engine/Package.h"
#include "platform/engine/SettingsKeys.h"

namespace engine {

struct WebRequest::Shared {
  mutable std::mutex mu;  // guards data, result, error and reply
  std::string data;
  Result result = Result::InProgress;
  std::string error;
  http::ReplyHeaders reply;
  std::atomic<bool> done{false};
  std::atomic<bool> abort{false};
  // Set before the transfer starts; then only the transfer reads maxBytes and writes tooLong.
  int64_t maxBytes = 0;
  bool tooLong = false;

  // False (nothing kept) when the bytes would take the body past maxBytes.
  bool Append(const char* p, size_t n) {
    std::lock_guard lock(mu);
    // With maxBytes 10 and 8 bytes held, a piece of 2 fits (10 is not above 10), while a piece of
    // 3 is refused whole.
    if (maxBytes > 0 && static_cast<int64_t>(data.size() + n) > maxBytes) {
      tooLong = true;
      return false;
    }
    data.append(p, n);
    return true;
  }
  std::string TooLong(const std::string& uri) const {
    return uri + " is longer than " + std::to_string(maxBytes) + " bytes";
  }
  void Finish(Result r, std::string why) {
    {
      std::lock_guard lock(mu);
      result = r;
      error = std::move(why);
    }
    // Stored last, so an owner that sees isDone() return true also finds the final result and
    // error.
    done.store(true, std::memory_order_release);
  }
};

namespace {

constexpr size_t kChunk = 64 * 1024;
constexpr const char* kAborted = "Request aborted";
constexpr std::string_view kFileScheme = "file://";

// "%41" gives 4 * 16 + 1 = 65, the letter A. A percent sign without two hex digits after it, as in
// "%4" or "%zz", is kept as text, and so is a plus sign.
std::string PercentDecode(std::string_view s) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      int hi = hex(s[i + 1]);
      int lo = hex(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

void ReadEntry(const std::string& full, const PackageUri& uri, bool head, WebRequest::Shared& sh) {
  try {
    Package package(uri.package);
    if (head) {
      if (!package.Exists(uri.entry))
        return sh.Finish(WebRequest::Result::ConnectionError, "no entry " + uri.entry + " in package " + uri.package);
      return sh.Finish(WebRequest::Result::Success, "");
    }
    // Read in pieces, so a bound stops a huge entry before it is in memory.
    const bool whole = package.Read(uri.entry, [&](std::string_view bytes) {
      // The abort test comes first, so a cancelled request does not set tooLong and the message
      // chosen below stays right.
      return !sh.abort.load() && sh.Append(bytes.data(), bytes.size());
    });
    if (!whole) return sh.Finish(WebRequest::Result::ConnectionError, sh.tooLong ? sh.TooLong(full) : kAborted);
  } catch (const PackageError& e) {
    return sh.Finish(WebRequest::Result::ConnectionError, e.what());
  }
  sh.Finish(WebRequest::Result::Success, "");
}

void ReadFile(const std::string& uri, const std::string& path, bool head, WebRequest::Shared& sh) {
  std::error_code ec;
  // Tested first because on Linux opening a folder can succeed and fail only at the read. With ec,
  // a missing path gives false here instead of throwing, and the open below reports it.
  if (std::filesystem::is_directory(path, ec)) {
    sh.Finish(WebRequest::Result::ConnectionError, "cannot read " + path + ": it is a folder");
    return;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    sh.Finish(WebRequest::Result::ConnectionError, "cannot open " + path + ": " + std::strerror(errno));
    return;
  }
  if (!head) {
    std::vector<char> buf(kChunk);
    while (in) {
      if (sh.abort.load()) return sh.Finish(WebRequest::Result::ConnectionError, kAborted);
      // The last read is usually short and sets eof and fail, yet gcount() still counts its bytes,
      // so they are kept before the loop test ends it. A file of 100000 bytes arrives as 65536 and
      // then 34464.
      in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
      if (in.gcount() > 0 && !sh.Append(buf.data(), static_cast<size_t>(in.gcount())))
        return sh.Finish(WebRequest::Result::ConnectionError, sh.TooLong(uri));
    }
    // Reaching the end also leaves the stream failed; bad() is what tells a real read error from
    // it.
    if (in.bad()) {
      sh.Finish(WebRequest::Result::ConnectionError, "cannot read " + path);
      return;
    }
  }
  sh.Finish(WebRequest::Result::Success, "");
}

// ---- http(s)

size_t OnBody(char* p, size_t size, size_t n, void* user) {
  // Fewer bytes taken than given ends the transfer.
  return static_cast<WebRequest::Shared*>(user)->Append(p, size * n) ? size * n : 0;
}

// The owner reads the headers while the transfer runs, so they are fed under the lock.
size_t OnHeader(char* p, size_t size, size_t n, void* user) {
  auto* sh = static_cast<WebRequest::Shared*>(user);
  std::lock_guard lock(sh->mu);
  sh->reply.Feed(std::string_view(p, size * n));
  return size * n;
}

void RunHttp(const std::string& uri, bool head, const std::map<std::string, std::string>& headers, int timeout_s,
             WebRequest::Shared& sh) {
  http::Policy policy = http::Policy::FromSettings(keys::kWebTimeoutMs, keys::kWebReadTimeoutMs);
  // 0 or less keeps the policy from the settings; 5 becomes 5000 ms. Widening before the product
  // keeps large values from overflowing int.
  if (timeout_s > 0) policy.totalTimeoutMs = int64_t{timeout_s} * 1000;
  // Declared before the handle so that it outlives it: libcurl may write to the buffer as long as
  // the handle exists.
  char errbuf[CURL_ERROR_SIZE];
  http::Handle c;
  try {
    c = http::NewHandle(uri, policy, errbuf);
  } catch (const std::exception& e) {
    return sh.Finish(WebRequest::Result::ConnectionError, e.what());
  }
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> list(nullptr, curl_slist_free_all);
  for (auto& [k, v] : headers) {
    // Appending returns the list's head, or null (the list unchanged) when out of memory.
    curl_slist* head_item = curl_slist_append(list.get(), (k + ": " + v).c_str());
    if (!head_item) return sh.Finish(WebRequest::Result::ConnectionError, "cannot start a request for " + uri);
    // Later appends return the same head, which list already owns; resetting to it again would
    // free the list.
    if (!list) list.reset(head_item);
  }
  if (head) curl_easy_setopt(c.get(), CURLOPT_NOBODY, 1L);
  if (list) curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, list.get());
  curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &sh);
  curl_easy_setopt(c.get(), CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(c.get(), CURLOPT_HEADERDATA, &sh);
  http::StopWhen(c.get(), &sh.abort);

  const CURLcode rc = curl_easy_perform(c.get());
  // Built while the handle is still open, since TransferError takes it; the handle then goes
  // before the header list it points to.
  const std::string failure = rc == CURLE_OK ? "" : http::TransferError(c.get(), rc);
  c.reset();
  // Copied in a scope of its own: Finish takes the same mutex, and a std::mutex cannot be locked
  // twice by one thread.
  http::ReplyHeaders reply;
  {
    std::lock_guard lock(sh.mu);
    reply = sh.reply;
  }
  // An abort or a refused piece also makes curl_easy_perform fail, so both are tested before rc to
  // report the real cause instead of a general transfer error.
  if (sh.abort.load()) return sh.Finish(WebRequest::Result::ConnectionError, kAborted);
  if (sh.tooLong) return sh.Finish(WebRequest::Result::ConnectionError, sh.TooLong(uri));
  if (rc != CURLE_OK) return sh.Finish(WebRequest::Result::ConnectionError, failure);
  if (reply.status >= 400) return sh.Finish(WebRequest::Result::ProtocolError, http::StatusError(reply));
  sh.Finish(WebRequest::Result::Success, "");
}

void Run(const std::string& method, const std::string& uri, const std::map<std::string, std::string>& headers,
         int timeout_s, WebRequest::Shared& sh) {
  const bool head = method == "HEAD";
  if (uri.starts_with("http://") || uri.starts_with("https://")) return RunHttp(uri, head, headers, timeout_s, sh);
  if (uri.starts_with(kPackageScheme)) {
    const std::optional<PackageUri> entry = ParsePackageUri(uri);
    if (!entry) return sh.Finish(WebRequest::Result::ConnectionError, "bad package URI " + uri);
    return ReadEntry(uri, *entry, head, sh);
  }
  if (uri.starts_with(kFileScheme)) {
    std::string path = PercentDecode(std::string_view(uri).substr(kFileScheme.size()));
    if (path.empty() || path[0] != '/') return sh.Finish(WebRequest::Result::ConnectionError, "bad file URI " + uri);
    return ReadFile(uri, path, head, sh);
  }
  if (!uri.empty() && uri[0] == '/') return ReadFile(uri, uri, head, sh);
  sh.Finish(WebRequest::Result::ConnectionError, "unsupported protocol: " + uri);
}

}  // namespace

WebRequest::WebRequest(std::string method, std::string uri)
    : method_(std::move(method)), uri_(std::move(uri)), shared_(std::make_shared<Shared>()) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string uri) {
  return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(uri)));
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string uri) {
  return std::shared_ptr<WebRequest>(new WebRequest("HEAD", std::move(uri)));
}

// Destroying a std::thread that is still joinable terminates the program, so a request that was
// sent must be joined here. Raising the flag first keeps the wait short.
WebRequest::~WebRequest() {
  if (worker_.joinable()) {
    shared_->abort.store(true);
    worker_.join();
  }
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) { headers_[name] = value; }

void WebRequest::Send() {
  // The worker is joined only in the destructor, so it stays joinable after it ends and a request
  // can be sent only once.
  if (worker_.joinable() || shared_->done.load()) return;
  if (uri_.starts_with("http://") || uri_.starts_with("https://")) http::GlobalInit();
  shared_->maxBytes = max_bytes_;
  // The thread holds only the shared part, so the request itself is always released on its owner's thread.
  worker_ = std::thread([sh = shared_, method = method_, uri = uri_, headers = headers_, t = timeout_s_] {
    Run(method, uri, headers, t, *sh);
  });
}

void WebRequest::Abort() { shared_->abort.store(true); }

bool WebRequest::isDone() const { return shared_->done.load(std::memory_order_acquire); }

WebRequest::Result WebRequest::result() const {
  std::lock_guard lock(shared_->mu);
  return shared_->result;
}

std::string WebRequest::error() const {
  std::lock_guard lock(shared_->mu);
  return shared_->error;
}

long WebRequest::responseCode() const {
  std::lock_guard lock(shared_->mu);
  return shared_->reply.status;
}

std::string WebRequest::GetResponseHeader(const std::string& name) const {
  std::lock_guard lock(shared_->mu);
  return shared_->reply.Find(name).value_or("");
}

// Copies the whole body under the lock; downloadedBytes() is the cheaper way to poll progress.
std::string WebRequest::text() const {
  std::lock_guard lock(shared_->mu);
  return shared_->data;
}

int64_t WebRequest::downloadedBytes() const {
  std::lock_guard lock(shared_->mu);
  return static_cast<int64_t>(shared_->data.size());
}

void WebRequest::DisposeData() {
  std::lock_guard lock(shared_->mu);
  // Swapping with an empty string gives the memory back, which clear() need not do.
  std::string().swap(shared_->data);
}

}  // namespace engine
