// HttpDownLoad: one archive downloaded on the main thread by a routine that advances once a frame,
// resuming a partial file, then unpacked with a budget of compressed bytes per frame. Scripts poll the
// fields and may stop it. When the work is over `finish` is set, and the component's scene object is
// destroyed at the end of the next frame: a destroyed component reads as none to scripts, so the frame
// between lets a script that polls from its Update see the outcome. An empty unzip_dir means no unpacking.
//
// What a reply to the ranged request means for the file, and which failures end the work with errMsg
// set, is as for DownSession (content/DownSession.h): the file never grows past the announced length, a
// longer local file starts again from nothing, and a link at the file's name is replaced, never written
// through. At the application's quit the component goes with every other object, and its transfer ends
// with it. A stalled transfer fails after the setting keys::kReadTimeoutMs (content/SettingsKeys.h). With
// maxTryTime above 0 an unfinished download is tried again after 3 s of game time, resuming from the file
// on disk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace content {

class FrameRequest;
namespace http {
struct BodyWriter;
}

class HttpDownLoad : public engine::ScriptComponent {
 public:
  static inline int64_t unzipspeed = 0x300000;
  static inline int32_t maxTryTime = 0;

  int64_t fileLength = 0;
  int64_t totalLength = 0;
  int64_t unzipLength = 0;
  std::string savename;
  std::string url;
  std::string unzip_dir;
  bool userStop = false;
  std::optional<std::string> errMsg;
  bool finish = false;
  bool downDone = false;
  bool unzipDone = false;

  // A new scene object "HttpDownLoad" carrying the component, its download started. Main thread.
  static HttpDownLoad* DownloadAndUnzip(const std::string& fileName, const std::string& fileUrl,
                                        const std::string& unzip_dir);

  bool IsDone() const { return finish; }
  float GetDownProgress() const;
  float GetUnzipProgress() const;
  float GetDownloadProgress() const;
  int64_t GetDownloadFileLen() const { return totalLength; }
  int64_t GetDownedLength() const { return fileLength; }
  void StopDown() { userStop = true; }

 private:
  void StartDownload(const std::string& fileName, const std::string& fileUrl, const std::string& unzip_dir);
  engine::Routine DownAndUnzip(int tryTime);
  // Writes the body bytes the request received since the last call (from `index` on in the body) and
  // returns their count.
  int WriteDataToFile(std::FILE* fs, FrameRequest& request, int64_t index);

  http::BodyWriter* body_ = nullptr;  // the running body request's writer
};

}  // namespace content
