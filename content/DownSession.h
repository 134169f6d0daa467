// DownSession: one HTTP download on a Loom pool thread, resuming the partial local file, then (when asked)
// unpacking it as a zip archive. Scripts poll progress and state from the main thread and may cancel.
//
// The download: a length request (HEAD), then, when the local file is shorter, a request for the bytes
// from the local length on. The reply decides what reaches the file (see content/Http.h): a 206 that
// continues at the local length is appended; a 200 restarts the file from zero; a 416 whose total is the
// local length means the file is complete; any other status is an error and none of its body is written.
// A reply without a length, a file that cannot be opened, a failed transfer and a damaged archive all end
// the session with errMsg set. The partial file stays on disk, flushed after every chunk, so a later
// session with the same name resumes it. The body is read in pieces of the setting keys::kReadBytes
// (content/SettingsKeys.h), each written and flushed before the next.
//
// The file never grows past the announced length: a body that runs on past it is an error (what fits is
// kept). A local file longer than the server's copy is emptied and downloaded again from the start. The
// file is never opened through a link: a link at its name is replaced by a plain file. At the
// application's quit every session is stopped (see StopAll).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace content {

class DownSession : public std::enable_shared_from_this<DownSession> {
 public:
  // Makes the session and hands its download to Loom.RunAsync; returns once that has queued it. Main
  // thread.
  static std::shared_ptr<DownSession> AsyncDown(const std::string& fileName, const std::string& fileUrl,
                                                const std::string& unzip_dir);
  // A session that never runs by itself.
  DownSession(std::string name, std::string url, std::string unzip_dir);

  // (startFilePos + downloadBytes) / downFileLen, 0 while the length is unknown.
  float GetDownProgress() const;
  // unzipLength / downFileLen, 0 while the length is unknown; stays a little below 1 at the end.
  float GetUnzipProgress() const;
  // Download x 0.9 + unpack x 0.1.
  float GetDownloadProgress() const;
  int64_t GetDownloadFileLen() const;
  int64_t GetDownedLength() const;
  // Asks the worker to stop between chunks (unpacking is not stopped); errMsg reads "cancel".
  void StopDown();
  bool IsDone() const;

  // Stops every session started by AsyncDown and not yet done, as StopDown does and its unpacking too
  // (between two entries), and waits until each is done: nothing of theirs is written after it returns.
  // Loom calls it at the application's quit; transfers end within about a second. Main thread.
  static void StopAll();

  // The script-visible fields, read and written under the lock.
  bool downDone() const;
  void SetDownDone(bool v);
  bool unzipDone() const;
  void SetUnzipDone(bool v);
  std::optional<std::string> errMsg() const;
  void SetErrMsg(std::optional<std::string> v);

  const std::string name;
  const std::string url;
  const std::string unzip_dir;

 private:
  // The whole job, on a pool thread.
  void Down();
  void Fail(const std::string& message);
  void Unpack();

  mutable std::mutex mu_;  // guards every field below except userStop
  int64_t startFilePos = 0;
  int64_t downFileLen = 0;
  int64_t downloadBytes = 0;
  int64_t unzipLength = 0;
  bool done = false;
  bool downDone_ = false;
  bool unzipDone_ = false;
  std::optional<std::string> errMsg_;
  std::atomic<bool> userStop{false};
  std::atomic<bool> quit_{false};  // StopAll: unpacking stops too
};

}  // namespace content
