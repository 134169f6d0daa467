// The one reply-header parser and the policy every HTTP client builds from its settings.
#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/Http.h"
#include "platform/engine/Settings.h"

namespace engine_test {
namespace {

using engine::IntSetting;
using engine::Settings;
using engine::http::Policy;
using engine::http::ReplyHeaders;

ReplyHeaders FeedAll(const std::vector<std::string>& lines) {
  ReplyHeaders h;
  for (const auto& l : lines) h.Feed(l);
  return h;
}

// A status line starts a new response and throws away the headers before it. In the redirect row
// the 302 comes with Content-Length: 0, the 200 follows, and the lookup finds nothing rather than
// "0". Header names match in any case, and a repeated header keeps its last value.
TEST(HttpTest, ReplyHeadersKeepTheLastResponse) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
    // 0 stands for a status that could not be read; the line itself is still kept, as in the 2x0
    // row.
    long status;
    const char* statusLine;
    const char* header;                // looked up by this name
    // An absent header differs from one with an empty value, which gives an empty string.
    std::optional<std::string> value;  // nullopt: absent
  } cases[] = {
      {"a plain reply", {"HTTP/1.1 206 Partial Content\r\n", "Content-Range: bytes 5-9/10\r\n", "\r\n"}, 206,
       "HTTP/1.1 206 Partial Content", "content-range", "bytes 5-9/10"},
      {"names in any case, values without surrounding blanks",
       {"HTTP/1.1 200 OK\r\n", "x-TEST:  \t yes \t\r\n"}, 200, "HTTP/1.1 200 OK", "X-Test", "yes"},
      {"the last of a repeated header", {"HTTP/1.1 200 OK\r\n", "A: 1\r\n", "a: 2\r\n"}, 200, "HTTP/1.1 200 OK", "A",
       "2"},
      {"an empty value", {"HTTP/1.1 200 OK\r\n", "Empty:\r\n"}, 200, "HTTP/1.1 200 OK", "empty", ""},
      {"a redirect's headers are forgotten",
       {"HTTP/1.1 302 Found\r\n", "Location: /b\r\n", "Content-Length: 0\r\n", "\r\n", "HTTP/1.1 200 OK\r\n"}, 200,
       "HTTP/1.1 200 OK", "Content-Length", std::nullopt},
      {"after a 100 Continue", {"HTTP/1.1 100 Continue\r\n", "\r\n", "HTTP/2 404\r\n", "X: y\r\n"}, 404, "HTTP/2 404",
       "x", "y"},
      {"a status that is not three digits", {"HTTP/1.1 2x0 Odd\r\n"}, 0, "HTTP/1.1 2x0 Odd", "x", std::nullopt},
      {"no status line", {"Content-Length: 5\r\n"}, 0, "", "content-length", "5"},
      {"a line without a colon", {"HTTP/1.1 200 OK\r\n", "garbage\r\n"}, 200, "HTTP/1.1 200 OK", "garbage",
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReplyHeaders h = FeedAll(c.lines);
    EXPECT_EQ(h.status, c.status);
    EXPECT_EQ(h.statusLine, c.statusLine);
    EXPECT_EQ(h.Find(c.header), c.value);
  }
  EXPECT_EQ(engine::http::StatusError(FeedAll({"HTTP/1.1 404 Not Found\r\n"})), "HTTP/1.1 404 Not Found");
  // With no status line to quote, the message is made from the number alone.
  ReplyHeaders bare;
  bare.status = 503;
  EXPECT_EQ(engine::http::StatusError(bare), "HTTP 503");
}

// Each client passes its own two settings with their defaults, while the redirect limit is shared.
// The catalog row also sets download.timeout_ms to 1, which must not show in the result.
TEST(HttpTest, PolicyComesFromTheClientsSettings) {
  // The clients' own keys, as stored in settings files.
  const IntSetting download{"download.timeout_ms", 15000}, downloadRead{"download.read_timeout_ms", 15000};
  const IntSetting catalog{"catalog.timeout_ms", 15000}, catalogRead{"catalog.read_timeout_ms", 15000};
  const IntSetting web{"engine.web_timeout_ms", 0}, webRead{"engine.web_read_timeout_ms", 15000};
  const struct {
    const char* name;
    std::vector<std::pair<const char*, int64_t>> settings;
    // References to the settings above, which therefore have to be declared before the table and
    // outlive it.
    const IntSetting& connect;
    const IntSetting& read;
    // In the order connect, read, total, redirects; the times are in milliseconds.
    Policy want;
  } cases[] = {
      {"defaults", {}, download, downloadRead, {15000, 15000, 0, 20}},
      {"a read default apart from the connect one", {}, web, webRead, {0, 15000, 0, 20}},
      {"the client's keys only",
       {{"catalog.timeout_ms", 500}, {"catalog.read_timeout_ms", 2500}, {"download.timeout_ms", 1}},
       catalog,
       catalogRead,
       {500, 2500, 0, 20}},
      {"one redirect limit for all", {{"engine.http_max_redirects", 3}}, catalog, catalogRead, {15000, 15000, 0, 3}},
      {"negative values count as none",
       {{"download.timeout_ms", -5}, {"download.read_timeout_ms", -1}, {"engine.http_max_redirects", -1}},
       download,
       downloadRead,
       {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Settings are global, so the row's keys are removed as soon as the policy is built; one left
    // behind would change the rows after it.
    for (const auto& [k, v] : c.settings) Settings::Set(k, v);
    const Policy p = Policy::FromSettings(c.connect, c.read);
    for (const auto& [k, v] : c.settings) Settings::Remove(k);
    EXPECT_EQ(p.connectTimeoutMs, c.want.connectTimeoutMs);
    EXPECT_EQ(p.readTimeoutMs, c.want.readTimeoutMs);
    // Neither of the two settings passed in feeds the total time, so it is 0 in each row.
    EXPECT_EQ(p.totalTimeoutMs, 0);
    EXPECT_EQ(p.maxRedirects, c.want.maxRedirects);
  }
}

}  // namespace
}  // namespace engine_test
