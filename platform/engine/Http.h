// libcurl for every HTTP client of the library (the web request, the asset catalog's fetches, the
// downloads): one global initialisation, one set of handle options, one reply-header parser.
//
// Every handle speaks only http and https, redirects included, verifies TLS peers and host names (there is
// no way to turn that off), keeps TCP keep-alive probes on and never raises signals. What differs between
// clients is their time-outs, two settings in each client's register (Policy::FromSettings):
//   connecting: 0 is libcurl's own limit
//   reading: no byte received for that long, counted from the last byte (or from the connection's set-up,
//            before the first), ends the transfer with an error "Operation too slow: ..."; it is looked
//            at about once a second, so the end comes within a second of the limit; 0: no limit
// ("download.*" in content/SettingsKeys.h, "catalog.*" in platform/catalog/SettingsKeys.h, "engine.web_*"
// in SettingsKeys.h). The redirect limit, keys::kHttpMaxRedirects, is shared by every client.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Settings.h"

namespace engine::http {

struct Policy {
  int64_t connectTimeoutMs = 0;  // 0: libcurl's own
  int64_t readTimeoutMs = 0;     // 0: none
  int64_t totalTimeoutMs = 0;    // the whole transfer; 0: none (set by the caller, not by settings)
  long maxRedirects = 20;

  // A client's two time-out settings and the shared redirect limit; negative values count as 0.
  static Policy FromSettings(const IntSetting& connectTimeoutMs, const IntSetting& readTimeoutMs);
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
