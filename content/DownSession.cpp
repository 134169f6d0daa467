#include "content/DownSession.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "content/Http.h"
#include "content/Loom.h"
#include "content/SettingsKeys.h"
#include "files/ZipTools.h"
#include "platform/engine/Log.h"

namespace content {

namespace {

using engine::http::TransferError;

// Sessions from AsyncDown to the end of their work, for StopAll.
struct Running {
  std::mutex mu;  // guards sessions
  std::condition_variable ended;
  std::vector<DownSession*> sessions;

  void Add(DownSession* s) {
    std::lock_guard lock(mu);
    sessions.push_back(s);
  }
  void Remove(DownSession* s) {
    {
      std::lock_guard lock(mu);
      sessions.erase(std::remove(sessions.begin(), sessions.end(), s), sessions.end());
    }
    ended.notify_all();
  }
};

Running& running() {
  static Running r;
  return r;
}

}  // namespace

std::shared_ptr<DownSession> DownSession::AsyncDown(const std::string& fileName, const std::string& fileUrl,
                                                    const std::string& unzip_dir) {
  engine::http::GlobalInit();
  auto s = std::make_shared<DownSession>(fileName, fileUrl, unzip_dir);
  // Known to StopAll from now on, so that a quit before the worker starts stops it too.
  running().Add(s.get());
  try {
    Loom::RunAsync([s] { s->Down(); });
  } catch (...) {
    running().Remove(s.get());
    throw;
  }
  return s;
}

void DownSession::StopAll() {
  Running& r = running();
  std::unique_lock lock(r.mu);
  for (DownSession* s : r.sessions) {
    s->quit_.store(true);
    s->StopDown();
  }
  r.ended.wait(lock, [&] { return r.sessions.empty(); });
}

DownSession::DownSession(std::string name, std::string url, std::string unzip_dir)
    : name(std::move(name)), url(std::move(url)), unzip_dir(std::move(unzip_dir)) {}

float DownSession::GetDownProgress() const {
  std::lock_guard lock(mu_);
  if (downFileLen <= 0) return 0;
  return static_cast<float>(static_cast<double>(startFilePos + downloadBytes) / static_cast<double>(downFileLen));
}

float DownSession::GetUnzipProgress() const {
  std::lock_guard lock(mu_);
  if (downFileLen <= 0) return 0;
  return static_cast<float>(static_cast<double>(unzipLength) / static_cast<double>(downFileLen));
}

float DownSession::GetDownloadProgress() const { return GetDownProgress() * 0.9f + GetUnzipProgress() * 0.1f; }

int64_t DownSession::GetDownloadFileLen() const {
  std::lock_guard lock(mu_);
  return downFileLen;
}

int64_t DownSession::GetDownedLength() const {
  std::lock_guard lock(mu_);
  return startFilePos + downloadBytes;
}

void DownSession::StopDown() {
  userStop.store(true);
  std::lock_guard lock(mu_);
  errMsg_ = "cancel";
}

bool DownSession::IsDone() const {
  std::lock_guard lock(mu_);
  return done;
}

bool DownSession::downDone() const {
  std::lock_guard lock(mu_);
  return downDone_;
}
void DownSession::SetDownDone(bool v) {
  std::lock_guard lock(mu_);
  downDone_ = v;
}
bool DownSession::unzipDone() const {
  std::lock_guard lock(mu_);
  return unzipDone_;
}
void DownSession::SetUnzipDone(bool v) {
  std::lock_guard lock(mu_);
  unzipDone_ = v;
}
std::optional<std::string> DownSession::errMsg() const {
  std::lock_guard lock(mu_);
  return errMsg_;
}
void DownSession::SetErrMsg(std::optional<std::string> v) {
  std::lock_guard lock(mu_);
  errMsg_ = std::move(v);
}

void DownSession::Fail(const std::string& message) {
  {
    std::lock_guard lock(mu_);
    errMsg_ = message;
  }
  engine::Log::Error("DownSession error: " + message);
}

// Runs on a pool thread.
void DownSession::Down() {
  struct Leave {
    DownSession* self;
    ~Leave() { running().Remove(self); }
  } leave{this};
  try {
    // 1. The local file: resumed from its length, or created; never written through a link.
    int64_t start = 0;
    http::FilePtr file = http::OpenDownloadFile(name, start);
    {
      std::lock_guard lock(mu_);
      startFilePos = start;
    }

    // 2. The length request.
    char err[CURL_ERROR_SIZE];
    int64_t length = -1;
    bool lengthKnown = false;
    if (!userStop.load()) {
      http::ReplyHeaders reply;
      engine::http::Handle h = http::NewHandle(url, &reply, err);
      curl_easy_setopt(h.get(), CURLOPT_NOBODY, 1L);
      engine::http::StopWhen(h.get(), &userStop);
      CURLcode rc = curl_easy_perform(h.get());
      if (rc != CURLE_OK && !userStop.load()) throw std::runtime_error(TransferError(h.get(), rc));
      if (rc == CURLE_OK) {
        if (reply.status < 200 || reply.status >= 300) throw std::runtime_error(http::StatusError(reply));
        length = http::ContentLength(reply).value_or(-1);
        {
          std::lock_guard lock(mu_);
          downFileLen = length;
        }
        // Without a length the download could never be told complete.
        if (length < 0) throw std::runtime_error("no Content-Length in the reply to " + url);
        lengthKnown = true;
      }
    }

    // A local file longer than the server's copy is no part of it: the download starts again.
    if (lengthKnown && start > length && !userStop.load()) {
      if (!http::EmptyFile(file.get()))
        throw std::runtime_error("cannot restart " + name + ": " + std::strerror(errno));
      start = 0;
      std::lock_guard lock(mu_);
      startFilePos = 0;
    }

    // 3. The body, from the local length on, never past the announced length.
    if (lengthKnown && start < length && !userStop.load()) {
      struct Sink {
        DownSession* self;
        std::FILE* file;
        http::ReplyHeaders reply;
        http::BodyWriter writer;

        void Decide() {
          if (!writer.Decide(reply, file)) return;
          std::lock_guard lock(self->mu_);
          self->startFilePos = 0;
        }
      } sink{this, file.get(), {}, http::BodyWriter(name, start, length)};

      auto onBody = +[](char* data, size_t size, size_t n, void* user) -> size_t {
        auto* s = static_cast<Sink*>(user);
        s->Decide();
        const size_t bytes = size * n;
        // A chunk that arrives after a stop is dropped; so is one with an error status, after a failed
        // write or past the length (what fits is kept). Taking fewer bytes than given ends the transfer.
        if (s->self->userStop.load()) return 0;
        const size_t wrote = s->writer.Write(s->file, std::string_view(data, bytes));
        if (wrote > 0) {
          std::lock_guard lock(s->self->mu_);
          s->self->downloadBytes += static_cast<int64_t>(wrote);
        }
        return wrote == bytes ? bytes : 0;
      };

      engine::http::Handle h = http::NewHandle(url, &sink.reply, err);
      const std::string range = std::to_string(start) + "-";
      curl_easy_setopt(h.get(), CURLOPT_RANGE, range.c_str());
      // Each read is written and flushed before the next.
      const long readBytes = static_cast<long>(engine::Settings::Get(keys::kReadBytes));
      curl_easy_setopt(h.get(), CURLOPT_BUFFERSIZE, readBytes);
      curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, onBody);
      curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &sink);
      engine::http::StopWhen(h.get(), &userStop);
      CURLcode rc = curl_easy_perform(h.get());
      if (rc == CURLE_OK) sink.Decide();  // a reply without a body
      const http::BodyWriter& w = sink.writer;
      if (!w.writeError.empty()) throw std::runtime_error(w.writeError);
      if (w.decided && w.decision.reply == http::RangeReply::Error) throw std::runtime_error(w.decision.error);
      if (w.decided && w.decision.reply == http::RangeReply::Complete) {
        std::lock_guard lock(mu_);
        downFileLen = w.decision.total;
      } else if (!userStop.load() && rc != CURLE_OK) {
        throw std::runtime_error(TransferError(h.get(), rc));
      }
    }

    // 4. Complete when the file holds exactly the server's length.
    {
      std::lock_guard lock(mu_);
      downDone_ = lengthKnown && startFilePos + downloadBytes == downFileLen;
    }
    std::FILE* f = file.release();
    if (std::fclose(f) != 0) throw std::runtime_error("cannot write " + name + ": " + std::strerror(errno));
  } catch (const std::exception& e) {
    // 5. The partial file stays for a later resume.
    {
      std::lock_guard lock(mu_);
      downDone_ = false;
    }
    Fail(e.what());
  }

  // 6. Unpack.
  if (!unzip_dir.empty() && downDone() && !quit_.load()) Unpack();

  std::lock_guard lock(mu_);
  done = true;
}

// Runs on a pool thread.
void DownSession::Unpack() {
  try {
    files::ZipExtractor extractor(name, unzip_dir, {}, [this](const files::UnzipProgress& p) {
      std::lock_guard lock(mu_);
      unzipLength = p.compressed_done;
    });
    // An entry at a time, so that a quit ends it between two entries (StopDown does not).
    while (!extractor.Step(1))
      if (quit_.load()) return;
    std::lock_guard lock(mu_);
    unzipDone_ = true;
  } catch (const std::exception& e) {
    {
      std::lock_guard lock(mu_);
      errMsg_ = e.what();
    }
    engine::Log::Error(std::string("unzip pak err: ") + e.what());
  }
}

}  // namespace content
