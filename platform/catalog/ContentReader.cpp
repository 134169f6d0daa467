/*
 * Turns an internal id into bytes and hands them to a callback: local files and package entries
 * within the call, URLs through a worker thread. A fetched result goes back through the engine's
 * queue, so the callback runs on the main thread either way. The workers share one static record
 * with their threads, a cancel flag and a generation number. The flag stops running transfers, and
 * the generation drops results that were already queued when a cancel came.
 */
#include "platform/catalog/ContentReader.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/catalog/SettingsKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Http.h"
#include "platform/engine/Package.h"

namespace catalog {

namespace {

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  std::ostringstream ss;
  // An empty file sets the fail state of ss, not of the file stream, so it gives an empty string
  // and no error.
  ss << in.rdbuf();
  if (in.bad()) throw std::runtime_error("cannot read " + path);
  return ss.str();
}

// Fetch workers: one thread per request, joined when finished or cancelled.
struct Fetches {
  std::mutex mu;  // guards threads
  struct Worker {
    std::thread thread;
    // Shared with the worker, so the flag stays at one address while Worker entries move inside or
    // out of the vector.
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
    // Ended workers are moved out under the lock and joined after it, so mu is not held during a
    // join.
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
  // libcurl takes a count other than the one it passed as a write error and ends the transfer.
  return size * n;
}

// Runs on a fetch worker.
Content Fetch(const std::string& url) {
  Content c;
  char err[CURL_ERROR_SIZE];
  try {
    const engine::http::Policy policy = engine::http::Policy::FromSettings(keys::kTimeoutMs, keys::kReadTimeoutMs);
    engine::http::Handle h = engine::http::NewHandle(url, policy, err);
    engine::http::ReplyHeaders reply;
    engine::http::CollectHeaders(h.get(), &reply);
    engine::http::StopWhen(h.get(), &fetches().cancel);
    curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &c.bytes);
    const CURLcode rc = curl_easy_perform(h.get());
    if (rc != CURLE_OK) throw std::runtime_error(engine::http::TransferError(h.get(), rc));
    // CURLE_OK tells that the transfer went through, not that the server had the content: a 204
    // passes, a 304 or 404 fails here.
    if (reply.status < 200 || reply.status >= 300) throw std::runtime_error("HTTP " + std::to_string(reply.status));
  } catch (const std::exception& e) {
    c.bytes.clear();
    c.error = "cannot fetch " + url + ": " + e.what();
    return c;
  }
  c.ok = true;
  return c;
}

}  // namespace

void ReadContent(const std::string& id, std::function<void(Content)> done) {
  if (id.starts_with("http://") || id.starts_with("https://")) {
    engine::http::GlobalInit();  // here on the main thread, before a worker needs it
    Fetches& f = fetches();
    f.JoinFinished();
    // Taken before the worker starts, so it marks the time of the request. For a fetch begun at
    // generation 0, CancelFetches makes it 1, and a result still in the queue finds 1 != 0 and is
    // dropped without calling done.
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
    if (id.starts_with(engine::kPackageScheme)) {
      const std::optional<engine::PackageUri> uri = engine::ParsePackageUri(id);
      if (!uri) throw std::runtime_error("bad package URI " + id);
      c.bytes = engine::Package(uri->package).Read(uri->entry);
    } else if (id.starts_with("file://")) {
      c.bytes = ReadFileBytes(id.substr(std::strlen("file://")));
    } else {
      c.bytes = ReadFileBytes(id);
    }
    c.ok = true;
  } catch (const std::exception& e) {
    c.error = e.what();
  }
  // Outside the try block, so an exception thrown by the callback is not mistaken for a read error
  // and done is not called twice.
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
  // Lowered after the joins; lowered earlier, a running worker could miss the cancel. Later
  // fetches need it false again.
  f.cancel.store(false);
}

}  // namespace catalog
