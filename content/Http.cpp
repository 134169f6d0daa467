#include "content/Http.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>

#include "platform/engine/Settings.h"

namespace content::http {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

bool IEquals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<int64_t> Digits(std::string_view s) {
  if (s.empty() || s.size() > 18) return std::nullopt;
  for (char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  int64_t v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

size_t OnHeader(char* data, size_t size, size_t n, void* user) {
  static_cast<ReplyHeaders*>(user)->Feed(std::string_view(data, size * n));
  return size * n;
}

}  // namespace

void ReplyHeaders::Feed(std::string_view line) {
  line = Trim(line);
  if (line.substr(0, 5) == "HTTP/") {
    // A new response (after a redirect or a 100 Continue): forget the previous one's headers.
    *this = ReplyHeaders{};
    statusLine = std::string(line);
    size_t sp = line.find(' ');
    if (sp != std::string_view::npos) {
      std::string_view code = line.substr(sp + 1, 3);
      if (auto v = Digits(code)) status = static_cast<long>(*v);
    }
    return;
  }
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  std::string_view name = Trim(line.substr(0, colon));
  std::string_view value = Trim(line.substr(colon + 1));
  if (IEquals(name, "Content-Range"))
    contentRange = std::string(value);
  else if (IEquals(name, "Content-Length"))
    contentLength = std::string(value);
}

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURL* NewHandle(const std::string& url, ReplyHeaders* headers, char* errorBuffer) {
  GlobalInit();
  CURL* h = curl_easy_init();
  if (!h) return nullptr;
  const long connect_ms = static_cast<long>(engine::Settings::GetInt("download.timeout_ms", 15000));
  const int64_t read_ms = engine::Settings::GetInt("download.read_timeout_ms", 15000);
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 50L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, connect_ms);
  // A stall: fewer than one byte a second for the whole read time-out (whole seconds, at least one).
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max<int64_t>(1, (read_ms + 999) / 1000)));
  curl_easy_setopt(h, CURLOPT_TCP_KEEPALIVE, 1L);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, headers);
  if (errorBuffer) {
    errorBuffer[0] = '\0';
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
  }
  return h;
}

ContentRange ParseContentRange(std::string_view v) {
  ContentRange r;
  v = Trim(v);
  if (v.size() < 6 || !IEquals(v.substr(0, 5), "bytes") || v[5] != ' ') return r;
  v = Trim(v.substr(6));
  size_t slash = v.find('/');
  if (slash == std::string_view::npos) return r;
  std::string_view range = v.substr(0, slash);
  std::string_view total = v.substr(slash + 1);
  if (total == "*") {
    r.total = -1;
  } else {
    auto t = Digits(total);
    if (!t) return r;
    r.total = *t;
  }
  if (range == "*") {
    if (r.total < 0) return r;  // "*/*" says nothing
    r.unsatisfied = true;
    r.valid = true;
    return r;
  }
  size_t dash = range.find('-');
  if (dash == std::string_view::npos) return r;
  auto first = Digits(range.substr(0, dash));
  auto last = Digits(range.substr(dash + 1));
  if (!first || !last || *last < *first || (r.total >= 0 && *last >= r.total)) return r;
  r.first = *first;
  r.last = *last;
  r.valid = true;
  return r;
}

std::optional<int64_t> ParseLength(std::string_view value) { return Digits(Trim(value)); }

std::string StatusError(const ReplyHeaders& reply) {
  if (!reply.statusLine.empty()) return reply.statusLine;
  return "HTTP " + std::to_string(reply.status);
}

RangeDecision DecideRange(const ReplyHeaders& reply, int64_t from) {
  RangeDecision d;
  if (reply.status == 206) {
    ContentRange cr = reply.contentRange ? ParseContentRange(*reply.contentRange) : ContentRange{};
    if (cr.valid && !cr.unsatisfied && cr.first == from) {
      d.reply = RangeReply::Append;
      return d;
    }
    d.error = "unexpected Content-Range \"" + reply.contentRange.value_or("") + "\" in reply to a request from byte " +
              std::to_string(from);
    return d;
  }
  if (reply.status == 200) {
    d.reply = RangeReply::Restart;
    return d;
  }
  if (reply.status == 416) {
    ContentRange cr = reply.contentRange ? ParseContentRange(*reply.contentRange) : ContentRange{};
    if (cr.valid && cr.unsatisfied && cr.total == from) {
      d.reply = RangeReply::Complete;
      d.total = cr.total;
      return d;
    }
  }
  d.error = StatusError(reply);
  return d;
}

bool BodyWriter::Decide(const ReplyHeaders& reply, std::FILE* file) {
  if (decided) return false;
  decided = true;
  decision = DecideRange(reply, from);
  if (decision.reply != RangeReply::Restart || from == 0) return false;
  if (std::fflush(file) != 0 || ftruncate(fileno(file), 0) != 0 || fseeko(file, 0, SEEK_SET) != 0) {
    writeError = "cannot restart " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool BodyWriter::Write(std::FILE* file, std::string_view bytes) {
  const bool writing = decision.reply == RangeReply::Append || decision.reply == RangeReply::Restart;
  if (!writing || !writeError.empty()) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0) {
    writeError = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace content::http
