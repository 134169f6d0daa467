// libcurl for every HTTP client of the library (the web request, the asset catalog's fetches, the
// downloads): one global initialisation, one set of handle options, one reply-header parser.
//
// Every handle speaks only http and https, redirects included, verifies TLS peers and host names (there is
// no way to turn that off), keeps TCP keep-alive probes on and never raises signals. What differs between
// clients is their time-outs, each read from that client's own settings (Policy::FromSettings):
//   "<prefix>timeout_ms"       connecting; 0: libcurl's own limit
//   "<prefix>read_timeout_ms"  no byte received for that long, counted from the last byte (or from the
//                              connection's set-up, before the first), ends the transfer with an error
//                              "Operation too slow: ..."; it is looked at about once a second, so the
//                              end comes within a second of the limit; 0: no limit
// with the prefixes "download." (content/Http.h), "catalog." (platform/catalog/Catalog.h) and
// "engine.web_" (WebRequest.h). Shared by every client:
//   "engine.http_max_redirects"  redirects followed within one request (default 20)
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::http {

struct Policy {
  int64_t connectTimeoutMs = 0;  // 0: libcurl's own
  int64_t readTimeoutMs = 0;     // 0: none
  int64_t totalTimeoutMs = 0;    // the whole transfer; 0: none (set by the caller, not by settings)
  long maxRedirects = 20;

  // The time-outs "<prefix>timeout_ms" and "<prefix>read_timeout_ms" (`connectDefaultMs` and
  // `readDefaultMs` when unset; the one-default form uses `defaultMs` for both) and the shared redirect
  // limit. Negative values count as 0.
  static Policy FromSettings(std::string_view prefix, int64_t defaultMs);
  static Policy FromSettings(std::string_view prefix, int64_t connectDefaultMs, int64_t readDefaultMs);
};

// Initialises libcurl once. Call it on the thread that owns the transfers before any worker uses libcurl,
// so that the TLS library's exit-time clean-up runs after those workers are gone. Any thread.
void GlobalInit();

// Reply headers of the last response: a new status line (after a redirect or a 100 Continue) forgets the
// previous response's headers.
struct ReplyHeaders {
  std::string statusLine;  // "HTTP/1.1 206 Partial Content", without the line break
  long status = 0;
  std::map<std::string, std::string> fields;  // lower-cased name -> value without surrounding blanks

  // One raw header line, as libcurl hands it over (line break included or not).
  void Feed(std::string_view line);
  // A header by name, any case; the last one when it came more than once.
  std::optional<std::string> Find(std::string_view name) const;
};

// `s` without the blanks before it and the blanks and line break after it, as header text is read.
std::string_view Trim(std::string_view s);

// The text an HTTP error status is reported with: the status line, or "HTTP <status>" without one.
std::string StatusError(const ReplyHeaders& reply);

// What a handle's progress callback looks after (the stop flag, the read time-out); it lives with the
// handle.
struct Watch;
struct HandleDeleter {
  std::unique_ptr<Watch> watch;
  HandleDeleter();
  HandleDeleter(HandleDeleter&&) noexcept;
  HandleDeleter& operator=(HandleDeleter&&) noexcept;
  ~HandleDeleter();
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
using Handle = std::unique_ptr<CURL, HandleDeleter>;

// A handle for `url` with the policy's options. `errorBuffer` (CURL_ERROR_SIZE bytes, or nullptr) receives
// libcurl's text of a failure. Throws std::runtime_error when libcurl cannot make a handle. Any thread.
// The handle's progress callback is ours (see StopWhen); CURLOPT_PRIVATE is taken too.
Handle NewHandle(const std::string& url, const Policy& policy, char* errorBuffer);

// Feeds every reply header line of `h` into `headers`, on the transferring thread.
void CollectHeaders(CURL* h, ReplyHeaders* headers);

// Ends the transfer of `h` (a handle of NewHandle; CURLE_ABORTED_BY_CALLBACK) soon after `*stop` turns
// true.
void StopWhen(CURL* h, const std::atomic<bool>* stop);

// Why a transfer of `h` (a handle of NewHandle) failed: the read time-out's text when that ended it,
// else the error buffer's text, else libcurl's text for `rc`.
std::string TransferError(CURL* h, CURLcode rc);

}  // namespace engine::http
