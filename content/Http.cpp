#include "content/Http.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include "content/SettingsKeys.h"

namespace content::http {

namespace {

using engine::http::Trim;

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

}  // namespace

engine::http::Handle NewHandle(const std::string& url, ReplyHeaders* headers, char* errorBuffer) {
  const engine::http::Policy policy = engine::http::Policy::FromSettings(keys::kTimeoutMs, keys::kReadTimeoutMs);
  engine::http::Handle h = engine::http::NewHandle(url, policy, errorBuffer);
  engine::http::CollectHeaders(h.get(), headers);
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

std::optional<int64_t> ContentLength(const ReplyHeaders& reply) {
  const std::optional<std::string> value = reply.Find("Content-Length");
  return value ? ParseLength(*value) : std::nullopt;
}

RangeDecision DecideRange(const ReplyHeaders& reply, int64_t from, int64_t length) {
  RangeDecision d;
  if (reply.status == 206) {
    const std::optional<std::string> range = reply.Find("Content-Range");
    ContentRange cr = range ? ParseContentRange(*range) : ContentRange{};
    if (cr.valid && !cr.unsatisfied && cr.first == from) {
      d.reply = RangeReply::Append;
      return d;
    }
    d.error = "unexpected Content-Range \"" + range.value_or("") + "\" in reply to a request from byte " +
              std::to_string(from);
    return d;
  }
  if (reply.status == 200) {
    d.reply = RangeReply::Restart;
    return d;
  }
  if (reply.status == 416) {
    const std::optional<std::string> range = reply.Find("Content-Range");
    ContentRange cr = range ? ParseContentRange(*range) : ContentRange{};
    // Complete only when all three lengths agree: a fragment whose length the server echoes is not.
    if (cr.valid && cr.unsatisfied && cr.total == from && from == length) {
      d.reply = RangeReply::Complete;
      d.total = cr.total;
      return d;
    }
  }
  d.error = StatusError(reply);
  return d;
}

FilePtr OpenDownloadFile(const std::string& path, int64_t& length) {
  auto fail = [&](const std::string& why) { return std::runtime_error("cannot open " + path + ": " + why); };
  int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ELOOP) {
    // A link at the download's name: writing through it would change whatever it points at.
    if (::unlink(path.c_str()) != 0) throw fail(std::strerror(errno));
    errno = ENOENT;
  }
  if (fd < 0 && errno == ENOENT) fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) throw fail(std::strerror(errno));
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    throw fail(std::strerror(err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw fail("not a plain file");
  }
  FilePtr file(::fdopen(fd, "r+b"));
  if (!file) {
    const int err = errno;
    ::close(fd);
    throw fail(std::strerror(err));
  }
  if (fseeko(file.get(), 0, SEEK_END) != 0) throw fail(std::strerror(errno));
  length = ftello(file.get());
  return file;
}

bool EmptyFile(std::FILE* file) {
  return std::fflush(file) == 0 && ftruncate(fileno(file), 0) == 0 && fseeko(file, 0, SEEK_SET) == 0;
}

bool BodyWriter::Decide(const ReplyHeaders& reply, std::FILE* file) {
  if (decided) return false;
  decided = true;
  decision = DecideRange(reply, from, length);
  if (decision.reply != RangeReply::Restart) return false;
  at = 0;
  if (from == 0) return false;
  if (!EmptyFile(file)) {
    writeError = "cannot restart " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

size_t BodyWriter::Write(std::FILE* file, std::string_view bytes) {
  const bool writing = decision.reply == RangeReply::Append || decision.reply == RangeReply::Restart;
  if (!writing || !writeError.empty()) return 0;
  const int64_t room = std::max<int64_t>(0, length - at);
  const size_t n = static_cast<size_t>(std::min<int64_t>(room, static_cast<int64_t>(bytes.size())));
  if (n > 0 && (std::fwrite(bytes.data(), 1, n, file) != n || std::fflush(file) != 0)) {
    writeError = "cannot write " + path + ": " + std::strerror(errno);
    return 0;
  }
  at += static_cast<int64_t>(n);
  if (n < bytes.size())
    writeError = "the body runs past the length " + std::to_string(length) + " announced for " + path;
  return n;
}

}  // namespace content::http
