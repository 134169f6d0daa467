/*
 * Builds libcurl handles with common options and watches their transfers. NewHandle ties a Watch
 * to each handle; during the transfer OnProgress reads it to decide whether to go on, and
 * afterwards TransferError reads it to explain a failure. Header lines take a separate path,
 * through OnHeader into ReplyHeaders::Feed, once CollectHeaders has been called.
 */
#include "platform/engine/Http.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <mutex>
#include <stdexcept>

#include "platform/engine/SettingsKeys.h"

namespace engine::http {

// Runs on the transferring thread, inside libcurl's callbacks.
struct Watch {
  CURL* handle = nullptr;
  char* errorBuffer = nullptr;
  // Not owned: the flag has to outlive the transfer. Null means there is nothing to poll.
  const std::atomic<bool>* stop = nullptr;
  std::chrono::milliseconds readTimeout{0};
  bool started = false;  // the connection is set up: the read time-out runs
  curl_off_t seen = 0;   // bytes received (headers and body) when last looked at
  std::chrono::steady_clock::time_point last;  // when `seen` last grew
  // Set just before OnProgress ends a transfer for the read time-out, so that TransferError can
  // tell this from a stop request; both abort with the same libcurl code.
  bool stalled = false;
};

// Defined here, where Watch is complete, because unique_ptr<Watch> needs the full type to delete
// it.
HandleDeleter::HandleDeleter() = default;
HandleDeleter::HandleDeleter(HandleDeleter&&) noexcept = default;
HandleDeleter& HandleDeleter::operator=(HandleDeleter&&) noexcept = default;
HandleDeleter::~HandleDeleter() = default;

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Any count other than size * n would make libcurl fail the transfer, so lines that Feed ignores
// are reported as consumed too.
size_t OnHeader(char* data, size_t size, size_t n, void* user) {
  static_cast<ReplyHeaders*>(user)->Feed(std::string_view(data, size * n));
  return size * n;
}

Watch* WatchOf(CURL* h) {
  char* p = nullptr;
  curl_easy_getinfo(h, CURLINFO_PRIVATE, &p);
  return reinterpret_cast<Watch*>(p);
}

// libcurl calls it often while bytes flow and about once a second while none do.
int OnProgress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
  Watch& w = *static_cast<Watch*>(user);
  // A non-zero return makes libcurl abort. The stop flag is tested before the time-out's early
  // return, so it works with no read limit as well.
  if (w.stop && w.stop->load()) return 1;
  if (w.readTimeout.count() <= 0) return 0;
  const auto now = std::chrono::steady_clock::now();
  long header = 0;
  curl_easy_getinfo(w.handle, CURLINFO_HEADER_SIZE, &header);
  // Bytes sent count as well, so an upload that is still moving does not run into the read
  // time-out.
  const curl_off_t seen = dlnow + ulnow + header;
  if (!w.started) {
    // Until the request can go out, connecting is the connect time-out's business.
    curl_off_t pretransfer = 0;
    curl_easy_getinfo(w.handle, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
    if (pretransfer <= 0 && seen == 0) return 0;
    w.started = true;
    w.seen = seen;
    w.last = now;
    return 0;
  }
  // Any difference restarts the clock, a smaller sum included. With a limit of 5000 ms and the
  // last change at 10.0 s, a call at 14.9 s goes on and one at 15.1 s aborts.
  if (seen != w.seen) {
    w.seen = seen;
    w.last = now;
    return 0;
  }
  if (now - w.last < w.readTimeout) return 0;
  w.stalled = true;
  return 1;
}

}  // namespace

// totalTimeoutMs keeps its default of 0 here.
Policy Policy::FromSettings(const IntSetting& connectTimeoutMs, const IntSetting& readTimeoutMs) {
  Policy policy;
  // Negative values count as 0 whatever bounds a client's keys declare.
  policy.connectTimeoutMs = std::max<int64_t>(0, Settings::Get(connectTimeoutMs));
  policy.readTimeoutMs = std::max<int64_t>(0, Settings::Get(readTimeoutMs));
  policy.maxRedirects = static_cast<long>(Settings::Get(keys::kHttpMaxRedirects));
  return policy;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// "HTTP/1.1 206 Partial Content" has its first space at index 8, so the three characters after it
// give status 206. A status line without a three-digit code leaves status at 0, and the blank line
// that ends the headers has no colon and is skipped.
void ReplyHeaders::Feed(std::string_view line) {
  line = Trim(line);
  if (line.starts_with("HTTP/")) {
    *this = ReplyHeaders{};
    statusLine = std::string(line);
    const size_t sp = line.find(' ');
    if (sp != std::string_view::npos) {
      const std::string_view code = line.substr(sp + 1, 3);
      long v = 0;
      // The digit test comes first because from_chars alone would take "-12" or stop early in
      // "20x" and still report success.
      if (code.size() == 3 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
          std::from_chars(code.data(), code.data() + code.size(), v).ec == std::errc())
        status = v;
    }
    return;
  }
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  // Splits at the first colon, so a value may contain more of them. Assignment lets a repeated
  // header replace the earlier value.
  fields[Lower(Trim(line.substr(0, colon)))] = std::string(Trim(line.substr(colon + 1)));
}

std::optional<std::string> ReplyHeaders::Find(std::string_view name) const {
  auto it = fields.find(Lower(name));
  if (it == fields.end()) return std::nullopt;
  return it->second;
}

std::string StatusError(const ReplyHeaders& reply) {
  if (!reply.statusLine.empty()) return reply.statusLine;
  return "HTTP " + std::to_string(reply.status);
}

Handle NewHandle(const std::string& url, const Policy& policy, char* errorBuffer) {
  GlobalInit();
  HandleDeleter deleter;
  // On the heap, so the pointers libcurl is given below stay valid when the Handle is moved. The
  // deleter owns it, so it is still there while curl_easy_cleanup runs.
  deleter.watch = std::make_unique<Watch>();
  Watch* w = deleter.watch.get();
  Handle h(curl_easy_init(), std::move(deleter));
  if (!h) throw std::runtime_error("cannot start a request for " + url);
  CURL* c = h.get();
  w->handle = c;
  w->errorBuffer = errorBuffer;
  w->readTimeout = std::chrono::milliseconds(policy.readTimeoutMs);
  curl_easy_setopt(c, CURLOPT_PRIVATE, reinterpret_cast<char*>(w));
  // libcurl calls the progress function only with NOPROGRESS off; without this neither the stop
  // flag nor the read time-out would work.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, w);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, policy.maxRedirects);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals for time-outs, which are process-wide and unsuited to
  // transfers on several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TCP_KEEPALIVE, 1L);
  if (policy.connectTimeoutMs > 0)
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(policy.connectTimeoutMs));
  if (policy.totalTimeoutMs > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(policy.totalTimeoutMs));
  if (errorBuffer) {
    // Emptied so that TransferError does not take old contents for libcurl's message. The caller
    // keeps the buffer alive as long as the handle uses it.
    errorBuffer[0] = '\0';
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
  }
  return h;
}

// Only the pointer is stored: `headers` must stay in place until the transfer is over.
void CollectHeaders(CURL* h, ReplyHeaders* headers) {
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, headers);
}

void StopWhen(CURL* h, const std::atomic<bool>* stop) { WatchOf(h)->stop = stop; }

std::string TransferError(CURL* h, CURLcode rc) {
  const Watch* w = WatchOf(h);
  // Checked first, since libcurl's own text would only say that a callback aborted the transfer.
  if (w->stalled)
    return "Operation too slow: nothing received for " + std::to_string(w->readTimeout.count()) + " ms";
  if (w->errorBuffer && w->errorBuffer[0]) return w->errorBuffer;
  return curl_easy_strerror(rc);
}

}  // namespace engine::http
