#include "platform/catalog/ContentReader.h"

#include <curl/curl.h>
#include <zip.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Settings.h"
#include "platform/engine/ZipError.h"

namespace catalog {

namespace {

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) throw std::runtime_error("cannot read " + path);
  return ss.str();
}

// An entry of a zip archive; throws std::runtime_error.
std::string ReadZipEntry(const std::string& archive, const std::string& entry) {
  int err = 0;
  zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &err);
  if (!za) throw std::runtime_error("cannot open package " + archive + ": " + engine::ZipErrorText(err));
  std::unique_ptr<zip_t, void (*)(zip_t*)> guard(za, [](zip_t* z) { zip_discard(z); });
  zip_int64_t index = zip_name_locate(za, entry.c_str(), ZIP_FL_ENC_RAW);
  if (index < 0) throw std::runtime_error("no entry " + entry + " in package " + archive);
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(zip_fopen_index(za, static_cast<zip_uint64_t>(index), 0),
                                                      &zip_fclose);
  if (!f) throw std::runtime_error("cannot read " + entry + " in package " + archive + ": " + zip_strerror(za));
  std::string out;
  char buf[65536];
  while (true) {
    zip_int64_t n = zip_fread(f.get(), buf, sizeof buf);
    if (n < 0)
      throw std::runtime_error("cannot read " + entry + " in package " + archive + ": " + zip_file_strerror(f.get()));
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  // A checksum mismatch is reported when the entry is closed.
  if (zip_fclose(f.release()) != 0) throw std::runtime_error("damaged entry " + entry + " in package " + archive);
  return out;
}

// Fetch workers: one thread per request, joined when finished or cancelled.
struct Fetches {
  std::mutex mu;  // guards threads
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };
  std::vector<Worker> threads;
  std::atomic<bool> cancel{false};
  std::atomic<uint64_t> generation{0};

  // At process exit: fetches still running are cancelled, never left to outlive the process's statics.
  ~Fetches() {
    cancel.store(true);
    for (auto& w : threads) w.thread.join();
  }

  void JoinFinished() {
    std::vector<Worker> done;
    {
      std::lock_guard lock(mu);
      for (auto it = threads.begin(); it != threads.end();) {
        if (it->finished->load()) {
          done.push_back(std::move(*it));
          it = threads.erase(it);
        } else {
          ++it;
        }
      }
    }
    for (auto& w : done) w.thread.join();
  }
};

Fetches& fetches() {
  static Fetches f;
  return f;
}

size_t OnBody(char* data, size_t size, size_t n, void* user) {
  static_cast<std::string*>(user)->append(data, size * n);
  return size * n;
}

int OnProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return fetches().cancel.load() ? 1 : 0; }

// Runs on a fetch worker.
Content Fetch(const std::string& url) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  Content c;
  std::unique_ptr<CURL, void (*)(CURL*)> h(curl_easy_init(), curl_easy_cleanup);
  if (!h) {
    c.error = "cannot fetch " + url + ": no HTTP client";
    return c;
  }
  char err[CURL_ERROR_SIZE] = {0};
  const long connect_ms = static_cast<long>(engine::Settings::GetInt("catalog.timeout_ms", 15000));
  const long stall_s = static_cast<long>((engine::Settings::GetInt("catalog.read_timeout_ms", 15000) + 999) / 1000);
  curl_easy_setopt(h.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(h.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h.get(), CURLOPT_MAXREDIRS, 20L);
  curl_easy_setopt(h.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h.get(), CURLOPT_CONNECTTIMEOUT_MS, connect_ms);
  curl_easy_setopt(h.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h.get(), CURLOPT_LOW_SPEED_TIME, stall_s);
  curl_easy_setopt(h.get(), CURLOPT_ERRORBUFFER, err);
  curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &c.bytes);
  curl_easy_setopt(h.get(), CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h.get(), CURLOPT_XFERINFOFUNCTION, &OnProgress);
  CURLcode rc = curl_easy_perform(h.get());
  if (rc != CURLE_OK) {
    c.bytes.clear();
    c.error = "cannot fetch " + url + ": " + (err[0] ? std::string(err) : std::string(curl_easy_strerror(rc)));
    return c;
  }
  long status = 0;
  curl_easy_getinfo(h.get(), CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status >= 300) {
    c.bytes.clear();
    c.error = "cannot fetch " + url + ": HTTP " + std::to_string(status);
    return c;
  }
  c.ok = true;
  return c;
}

}  // namespace

void ReadContent(const std::string& id, std::function<void(Content)> done) {
  if (id.starts_with("http://") || id.starts_with("https://")) {
    Fetches& f = fetches();
    f.JoinFinished();
    const uint64_t generation = f.generation.load();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // The engine queue may refuse (no engine); then the fetch is pointless.
    if (!engine::Engine::Current()) {
      done(Content{false, {}, "cannot fetch " + id + ": no running engine"});
      return;
    }
    std::lock_guard lock(f.mu);
    f.threads.push_back({std::thread([id, done = std::move(done), generation, finished]() mutable {
                           Content c = Fetch(id);
                           if (!fetches().cancel.load())
                             engine::Engine::Post([c = std::move(c), done = std::move(done), generation]() mutable {
                               if (fetches().generation.load() == generation) done(std::move(c));
                             });
                           finished->store(true);
                         }),
                         finished});
    return;
  }
  Content c;
  try {
    if (id.starts_with("jar:file://")) {
      const std::string rest = id.substr(std::strlen("jar:file://"));
      const size_t bang = rest.find("!/");
      if (bang == std::string::npos) throw std::runtime_error("bad package path " + id);
      c.bytes = ReadZipEntry(rest.substr(0, bang), rest.substr(bang + 2));
    } else if (id.starts_with("file://")) {
      c.bytes = ReadFileBytes(id.substr(std::strlen("file://")));
    } else {
      c.bytes = ReadFileBytes(id);
    }
    c.ok = true;
  } catch (const std::exception& e) {
    c.error = e.what();
  }
  done(std::move(c));
}

void CancelFetches() {
  Fetches& f = fetches();
  f.generation.fetch_add(1);
  f.cancel.store(true);
  std::vector<Fetches::Worker> all;
  {
    std::lock_guard lock(f.mu);
    all.swap(f.threads);
  }
  for (auto& w : all) w.thread.join();
  f.cancel.store(false);
}

}  // namespace catalog
