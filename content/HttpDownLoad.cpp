#include "content/HttpDownLoad.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "content/FrameRequest.h"
#include "files/ZipTools.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace content {

namespace fs = std::filesystem;

namespace {

// The request, or the text of why it could not be started.
std::unique_ptr<FrameRequest> StartRequest(const std::string& url, FrameRequest::Method m, const std::string& range,
                                           std::string& error) {
  try {
    return std::make_unique<FrameRequest>(url, m, range);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

}  // namespace

HttpDownLoad* HttpDownLoad::DownloadAndUnzip(const std::string& fileName, const std::string& fileUrl,
                                             const std::string& unzip_dir) {
  engine::GameObject* go = engine::GameObject::Create("HttpDownLoad");
  auto* d = go->AddComponent<HttpDownLoad>();
  d->StartDownload(fileName, fileUrl, unzip_dir);
  return d;
}

void HttpDownLoad::StartDownload(const std::string& fileName, const std::string& fileUrl, const std::string& dir) {
  fileLength = 0;
  totalLength = 0;
  unzipLength = 0;
  savename = fileName;
  url = fileUrl;
  unzip_dir = dir;
  errMsg.reset();
  unzipDone = false;
  finish = false;
  downDone = false;
  userStop = false;
  StartRoutine(DownAndUnzip(0).SetName("HttpDownLoad.DownAndUnzip"));
}

float HttpDownLoad::GetDownProgress() const {
  if (totalLength < 1) return 0;
  return static_cast<float>(static_cast<double>(fileLength) / static_cast<double>(totalLength));
}

float HttpDownLoad::GetUnzipProgress() const {
  if (totalLength < 1) return 0;
  return static_cast<float>(static_cast<double>(unzipLength) / static_cast<double>(totalLength));
}

float HttpDownLoad::GetDownloadProgress() const {
  if (totalLength < 1) return 0;
  return GetDownProgress() * 0.9f + GetUnzipProgress() * 0.1f;
}

int HttpDownLoad::WriteDataToFile(std::FILE* fs, FrameRequest& request, int64_t index) {
  (void)index;  // the request hands over only bytes not taken before, which start at `index`
  http::BodyWriter& b = *body_;
  if (!request.hasBody()) return 0;
  if (b.Decide(request.reply(), fs)) fileLength = 0;
  const std::string bytes = request.TakeBody();
  const size_t wrote = b.Write(fs, bytes);
  fileLength += static_cast<int64_t>(wrote);
  // An error page, a refusal, a failed write or a body running past its length: nothing more of it
  // belongs in the archive.
  if (wrote < bytes.size() && (b.decision.reply == http::RangeReply::Error || !b.writeError.empty()))
    request.Abort();
  return static_cast<int>(wrote);
}

engine::Routine HttpDownLoad::DownAndUnzip(int tryTime) {
  // 1-2. The length request.
  {
    std::string startError;
    std::unique_ptr<FrameRequest> head = StartRequest(url, FrameRequest::Method::Head, "", startError);
    if (head) {
      while (!head->Pump()) co_await engine::NextFrame();
      if (std::string e = head->error(); !e.empty()) {
        errMsg = e;
        totalLength = 0;
      } else if (std::optional<int64_t> len = http::ContentLength(head->reply())) {
        totalLength = *len;
      } else {
        // Without a length the download could never be told complete.
        errMsg = "no Content-Length in the reply to " + url;
        totalLength = 0;
      }
    } else {
      errMsg = startError;
      totalLength = 0;
    }
  }

  if (totalLength >= 1) {
    // 3. The archive file, created or resumed.
    http::FilePtr file;
    std::error_code ec;
    const fs::path folder = fs::path(savename).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    try {
      file = http::OpenDownloadFile(savename, fileLength);
    } catch (const std::exception& e) {
      errMsg = e.what();
    }

    // A local file longer than the server's copy is no part of it: the download starts again.
    if (file && fileLength > totalLength) {
      if (http::EmptyFile(file.get())) {
        fileLength = 0;
      } else {
        errMsg = "cannot restart " + savename + ": " + std::strerror(errno);
        file.reset();
      }
    }

    bool bodyFailed = false;  // the file may be full, but of a body that ran on past it
    if (file && fileLength < totalLength) {
      // 4-5. The rest of the body, never past the announced length.
      http::BodyWriter body(savename, fileLength, totalLength);
      body_ = &body;
      const std::string range = "bytes=" + std::to_string(fileLength) + "-" + std::to_string(totalLength);
      std::string startError;
      std::unique_ptr<FrameRequest> req = StartRequest(url, FrameRequest::Method::Get, range, startError);
      if (!req) {
        errMsg = startError;
      } else {
        int64_t index = 0;
        while (!req->isDone() && !userStop) {
          co_await engine::NextFrame();
          req->Pump();
          index += WriteDataToFile(file.get(), *req, index);
        }
        if (!userStop) index += WriteDataToFile(file.get(), *req, index);
        // A reply without a body: decided here, and nothing of the partial archive is emptied.
        if (!body.decided && req->reply().status != 0) {
          body.decided = true;
          body.decision = http::DecideRange(req->reply(), body.from, body.length);
        }

        if (!body.writeError.empty()) {
          errMsg = body.writeError;
          bodyFailed = true;
        } else if (body.decided && body.decision.reply == http::RangeReply::Error) {
          errMsg = body.decision.error;
        } else if (body.decided && body.decision.reply == http::RangeReply::Complete) {
          totalLength = body.decision.total;
        } else if (!req->networkError().empty()) {
          errMsg = req->networkError();
        } else if (userStop) {
          req->Abort();
          errMsg = "cancel";
        }
      }
      body_ = nullptr;
    }

    // 6. Complete when the file holds exactly the server's length.
    if (file) {
      downDone = fileLength == totalLength && !bodyFailed;
      std::FILE* f = file.release();
      if (std::fclose(f) != 0) {
        errMsg = "cannot write " + savename + ": " + std::strerror(errno);
        downDone = false;
      }
    }

    // 7. Unpack, a budget of compressed bytes a frame; an entry is never split.
    if (downDone && !unzip_dir.empty()) {
      std::unique_ptr<files::ZipExtractor> zip;
      try {
        zip = std::make_unique<files::ZipExtractor>(
            savename, unzip_dir, files::UnzipFilter{},
            [this](const files::UnzipProgress& p) { unzipLength = p.compressed_done; });
      } catch (const std::exception& e) {
        errMsg = e.what();
      }
      while (zip) {
        bool over = false;
        try {
          over = zip->Step(unzipspeed);
        } catch (const std::exception& e) {
          errMsg = e.what();
          break;
        }
        if (over) {
          unzipDone = true;
          break;
        }
        co_await engine::NextFrame();
      }
    }
  }

  // 9. End, or try again.
  if (downDone || tryTime >= maxTryTime) {
    finish = true;
    // One frame's grace before the object goes, so that scripts polling from Update see the outcome.
    co_await engine::NextFrame();
    engine::Object::Destroy(gameObject());
    co_return;
  }
  co_await engine::WaitForSeconds{3};
  engine::Log::Info("retry download " + errMsg.value_or("") + " " + std::to_string(tryTime));
  StartRoutine(DownAndUnzip(tryTime + 1).SetName("HttpDownLoad.DownAndUnzip"));
}

}  // namespace content
