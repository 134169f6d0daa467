// Reply headers as a server may send them: the Content-Range and length parsers and the range decision
// never crash, a reply they accept as a continuation always starts where it was asked to, and a refusal
// counts as complete only when the local and announced lengths agree with it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/Http.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  content::http::ContentRange r = content::http::ParseContentRange(text);
  if (r.valid && !r.unsatisfied && (r.first < 0 || r.last < r.first || (r.total >= 0 && r.last >= r.total)))
    std::abort();
  content::http::ParseLength(text);

  content::http::ReplyHeaders h;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    h.Feed(std::string_view(text).substr(start, end - start));
    start = end + 1;
  }
  const int64_t from = static_cast<int64_t>(size % 1000);
  // The announced length is the requested start or another length.
  const int64_t length = size % 2 ? from : from + 1 + static_cast<int64_t>(size % 7);
  content::http::RangeDecision d = content::http::DecideRange(h, from, length);
  if (d.reply == content::http::RangeReply::Append) {
    content::http::ContentRange cr = content::http::ParseContentRange(h.Find("Content-Range").value_or(""));
    if (h.status != 206 || !cr.valid || cr.first != from) std::abort();
  }
  if (d.reply == content::http::RangeReply::Complete && (h.status != 416 || d.total != from || from != length))
    std::abort();
  return 0;
}
