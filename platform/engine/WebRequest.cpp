#include "platform/engine/WebRequest.h"

#include <curl/curl.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/engine/ZipError.h"

namespace engine {

struct WebRequest::Shared {
  mutable std::mutex mu;  // guards data, result, error, code, status_line and headers
  std::string data;
  Result result = Result::InProgress;
  std::string error;
  long code = 0;
  std::string status_line;
  std::map<std::string, std::string> headers;  // lower-cased names
  std::atomic<bool> done{false};
  std::atomic<bool> abort{false};

  void Append(const char* p, size_t n) {
    std::lock_guard lock(mu);
    data.append(p, n);
  }
  void Finish(Result r, std::string why) {
    {
      std::lock_guard lock(mu);
      result = r;
      error = std::move(why);
    }
    done.store(true, std::memory_order_release);
  }
};

namespace {

constexpr size_t kChunk = 64 * 1024;
constexpr const char* kAborted = "Request aborted";
constexpr std::string_view kPackageScheme = "jar:file://";
constexpr std::string_view kFileScheme = "file://";

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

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

void ReadZipEntry(const std::string& archive, const std::string& entry, bool head, WebRequest::Shared& sh) {
  int err = 0;
  zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &err);
  if (!za) {
    sh.Finish(WebRequest::Result::ConnectionError, "cannot open " + archive + ": " + ZipErrorText(err));
    return;
  }
  std::unique_ptr<zip_t, void (*)(zip_t*)> guard(za, [](zip_t* z) { zip_discard(z); });
  zip_int64_t index = zip_name_locate(za, entry.c_str(), 0);
  if (index < 0) {
    sh.Finish(WebRequest::Result::ConnectionError, "no entry " + entry + " in " + archive);
    return;
  }
  if (head) {
    sh.Finish(WebRequest::Result::Success, "");
    return;
  }
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> in(zip_fopen_index(za, static_cast<zip_uint64_t>(index), 0),
                                                       &zip_fclose);
  if (!in) {
    sh.Finish(WebRequest::Result::ConnectionError, "cannot read " + entry + " in " + archive + ": " + zip_strerror(za));
    return;
  }
  std::vector<char> buf(kChunk);
  while (true) {
    if (sh.abort.load()) return sh.Finish(WebRequest::Result::ConnectionError, kAborted);
    zip_int64_t n = zip_fread(in.get(), buf.data(), buf.size());
    if (n < 0) {
      sh.Finish(WebRequest::Result::ConnectionError,
                "cannot read " + entry + " in " + archive + ": " + zip_file_strerror(in.get()));
      return;
    }
    if (n == 0) break;
    sh.Append(buf.data(), static_cast<size_t>(n));
  }
  if (zip_fclose(in.release()) != 0) {
    sh.Finish(WebRequest::Result::ConnectionError, "damaged entry " + entry + " in " + archive);
    return;
  }
  sh.Finish(WebRequest::Result::Success, "");
}

void ReadFile(const std::string& path, bool head, WebRequest::Shared& sh) {
  std::error_code ec;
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
      in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
      if (in.gcount() > 0) sh.Append(buf.data(), static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) {
      sh.Finish(WebRequest::Result::ConnectionError, "cannot read " + path);
      return;
    }
  }
  sh.Finish(WebRequest::Result::Success, "");
}

// ---- http(s)

void InitCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t OnBody(char* p, size_t size, size_t n, void* user) {
  static_cast<WebRequest::Shared*>(user)->Append(p, size * n);
  return size * n;
}

size_t OnHeader(char* p, size_t size, size_t n, void* user) {
  auto* sh = static_cast<WebRequest::Shared*>(user);
  std::string line(p, size * n);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  std::lock_guard lock(sh->mu);
  if (line.starts_with("HTTP/")) {  // a new reply (after a redirect or a 100 Continue) starts over
    sh->status_line = line;
    sh->headers.clear();
  } else if (size_t colon = line.find(':'); colon != std::string::npos) {
    size_t v = line.find_first_not_of(" \t", colon + 1);
    sh->headers[Lower(line.substr(0, colon))] = v == std::string::npos ? "" : line.substr(v);
  }
  return size * n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<WebRequest::Shared*>(user)->abort.load() ? 1 : 0;
}

void RunHttp(const std::string& uri, bool head, const std::map<std::string, std::string>& headers, int timeout_s,
             WebRequest::Shared& sh) {
  InitCurl();
  CURL* c = curl_easy_init();
  if (!c) return sh.Finish(WebRequest::Result::ConnectionError, "cannot start a web request");
  curl_slist* list = nullptr;
  for (auto& [k, v] : headers) list = curl_slist_append(list, (k + ": " + v).c_str());
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(c, CURLOPT_URL, uri.c_str());
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  if (head) curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  if (list) curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
  if (timeout_s > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(timeout_s));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sh);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &sh);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &sh);

  CURLcode rc = curl_easy_perform(c);
  long code = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
  curl_easy_cleanup(c);
  curl_slist_free_all(list);

  std::string status;
  {
    std::lock_guard lock(sh.mu);
    sh.code = code;
    status = sh.status_line;
  }
  if (sh.abort.load()) return sh.Finish(WebRequest::Result::ConnectionError, kAborted);
  if (rc != CURLE_OK)
    return sh.Finish(WebRequest::Result::ConnectionError, errbuf[0] ? errbuf : curl_easy_strerror(rc));
  if (code >= 400) return sh.Finish(WebRequest::Result::ProtocolError, status.empty() ? "HTTP " + std::to_string(code) : status);
  sh.Finish(WebRequest::Result::Success, "");
}

void Run(const std::string& method, const std::string& uri, const std::map<std::string, std::string>& headers,
         int timeout_s, WebRequest::Shared& sh) {
  const bool head = method == "HEAD";
  if (uri.starts_with("http://") || uri.starts_with("https://")) return RunHttp(uri, head, headers, timeout_s, sh);
  if (uri.starts_with(kPackageScheme)) {
    std::string_view rest = std::string_view(uri).substr(kPackageScheme.size());
    size_t bang = rest.find("!/");
    if (bang == std::string_view::npos) return sh.Finish(WebRequest::Result::ConnectionError, "bad package URI " + uri);
    return ReadZipEntry(PercentDecode(rest.substr(0, bang)), PercentDecode(rest.substr(bang + 2)), head, sh);
  }
  if (uri.starts_with(kFileScheme)) {
    std::string path = PercentDecode(std::string_view(uri).substr(kFileScheme.size()));
    if (path.empty() || path[0] != '/') return sh.Finish(WebRequest::Result::ConnectionError, "bad file URI " + uri);
    return ReadFile(path, head, sh);
  }
  if (!uri.empty() && uri[0] == '/') return ReadFile(uri, head, sh);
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

WebRequest::~WebRequest() {
  if (worker_.joinable()) {
    shared_->abort.store(true);
    worker_.join();
  }
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) { headers_[name] = value; }

void WebRequest::Send() {
  if (worker_.joinable() || shared_->done.load()) return;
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
  return shared_->code;
}

std::string WebRequest::GetResponseHeader(const std::string& name) const {
  std::lock_guard lock(shared_->mu);
  auto it = shared_->headers.find(Lower(name));
  return it == shared_->headers.end() ? std::string() : it->second;
}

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
  std::string().swap(shared_->data);
}

}  // namespace engine
