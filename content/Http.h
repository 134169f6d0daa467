// What both downloads share over the library's HTTP layer (platform/engine/Http.h): their handle, the rule
// that decides what a reply to a ranged request means for the partial file on disk, and the writer that
// applies it.
//
// Time-outs are the settings keys::kTimeoutMs and kReadTimeoutMs (content/SettingsKeys.h); a read time-out
// ends the transfer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/Http.h"

namespace content::http {

using engine::http::ReplyHeaders;
using engine::http::StatusError;

// A download's handle: the shared options with the download time-outs, reply headers into `headers`.
// Throws std::runtime_error when no handle can be made. Any thread.
engine::http::Handle NewHandle(const std::string& url, ReplyHeaders* headers, char* errorBuffer);

// "bytes 0-99/1000" or "bytes */1000"; anything else is not valid.
struct ContentRange {
  bool valid = false;
  bool unsatisfied = false;  // "*/total"
  int64_t first = -1;
  int64_t last = -1;
  int64_t total = -1;  // -1 for "*"
};
ContentRange ParseContentRange(std::string_view value);

// A Content-Length header value: digits only, in range; else nullopt.
std::optional<int64_t> ParseLength(std::string_view value);
// The reply's Content-Length, when it has a valid one.
std::optional<int64_t> ContentLength(const ReplyHeaders& reply);

enum class RangeReply {
  Append,    // 206 starting at the local length: the body continues the file
  Restart,   // 200: the range was ignored, the body is the whole file from byte 0
  Complete,  // 416 whose total equals the local length and the announced length: nothing is missing
  Error,     // anything else: nothing of the body may reach the file
};
struct RangeDecision {
  RangeReply reply = RangeReply::Error;
  std::string error;   // for Error
  int64_t total = -1;  // for Complete: the server's length
};
// What a reply to a request for the bytes from `from` on means, when the length request announced
// `length` bytes.
RangeDecision DecideRange(const ReplyHeaders& reply, int64_t from, int64_t length);

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens a download's file for reading and writing, never through a link: a plain file at `path` is kept
// and `length` set to its length; a link there (to anything) is removed and, as when nothing is there, a
// new empty file is created (`length` 0). Anything else at `path` (a folder...) cannot be opened. Throws
// std::runtime_error "cannot open <path>: <why>". Any thread.
FilePtr OpenDownloadFile(const std::string& path, int64_t& length);

// Empties an open file and moves to its start; false (errno set) when that failed.
bool EmptyFile(std::FILE* file);

// The body of a request for the bytes from `from` on, as it reaches the partial file `path`, which must
// never grow past `length` (the announced length): what the reply means is decided once, at its first
// bytes, and a restart empties the file first. Only the chunks of a continuation or a restart are
// written, each flushed before the next; a chunk that would take the file past `length` is written up to
// it and the body then counts as running on, an error. A failed write ends the writing for good.
struct BodyWriter {
  BodyWriter(std::string path, int64_t from, int64_t length)
      : path(std::move(path)), from(from), length(length), at(from) {}

  std::string path;  // for messages
  int64_t from;
  int64_t length;
  int64_t at;  // the file's length: `from`, then 0 after a restart, plus what was written
  bool decided = false;
  RangeDecision decision;
  std::string writeError;  // "" until emptying or writing the file failed, or the body ran past `length`

  // Decides on the first call only; true when that call emptied the file for a restart.
  bool Decide(const ReplyHeaders& reply, std::FILE* file);
  // Writes and flushes `bytes` after Decide and returns how many were written: fewer than given when
  // they were dropped (an error reply, a complete file, a failed write now or before, or the length
  // reached).
  size_t Write(std::FILE* file, std::string_view bytes);
};

}  // namespace content::http
