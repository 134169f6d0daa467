// Scripts poll a session from the main thread while its worker writes: every field they read or set is
// synchronised with the worker.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "content/DownSession.h"
#include "platform/engine/Settings.h"
#include "tests/support/HttpFaultServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipFixture.h"

namespace {

using testing_support::HttpFaultServer;
using testing_support::Mode;
using testing_support::Resource;

TEST(DownSessionRace, PollingAndStoppingWhileTheWorkerRuns) {
  testing_support::TempDir dir;
  std::mt19937 rng(1);
  std::string noise(200000, '\0');
  for (auto& c : noise) c = static_cast<char>(rng());
  testing_support::MakeZip(dir / "a.zip", {{"a.bin", noise, true}, {"b.txt", std::string(100000, 'b')}});
  HttpFaultServer server;
  for (int i = 0; i < 2; ++i) {
    Resource r;
    r.body = testing_support::ReadFile(dir / "a.zip");
    r.mode = Mode::Slow;
    r.slowChunk = 2048;
    r.slowDelayMs = 1;
    server.Serve("/a" + std::to_string(i), r);
  }
  // One runs to the end (unpacking included), one is stopped half way.
  for (int i = 0; i < 2; ++i) {
    auto s = content::DownSession::AsyncDown((dir / ("s" + std::to_string(i))).string(),
                                             server.Url("/a" + std::to_string(i)), (dir / "out").string());
    if (i == 0) {
      // Only the flags the worker sets: nothing else orders these reads after its writes.
      while (!s->downDone() && !s->errMsg()) std::this_thread::yield();
    }
    float last = 0;
    while (!s->IsDone()) {
      float p = s->GetDownloadProgress();
      EXPECT_GE(p + 1e-6f, last);
      last = p;
      (void)s->GetDownProgress();
      (void)s->GetUnzipProgress();
      (void)s->GetDownloadFileLen();
      (void)s->downDone();
      (void)s->unzipDone();
      (void)s->errMsg();
      if (i == 1 && s->GetDownedLength() > 50000) s->StopDown();
    }
    if (i == 0) {
      EXPECT_TRUE(s->unzipDone()) << s->errMsg().value_or("");
    } else {
      EXPECT_EQ(s->errMsg(), "cancel") << "downed " << s->GetDownedLength() << " of " << s->GetDownloadFileLen();
    }
  }
}

// The quit's StopAll while workers write and unpack: every session is done when it returns.
TEST(DownSessionRace, StopAllWhileWorkersRun) {
  testing_support::TempDir dir;
  std::mt19937 rng(2);
  std::string noise(300000, '\0');
  for (auto& c : noise) c = static_cast<char>(rng());
  testing_support::MakeZip(dir / "a.zip", {{"a.bin", noise, true}});
  HttpFaultServer server;
  Resource r;
  r.body = testing_support::ReadFile(dir / "a.zip");
  r.mode = Mode::Slow;
  r.slowChunk = 2048;
  r.slowDelayMs = 1;
  server.Serve("/a", r);
  std::vector<std::shared_ptr<content::DownSession>> sessions;
  for (int i = 0; i < 3; ++i)
    sessions.push_back(content::DownSession::AsyncDown((dir / ("s" + std::to_string(i))).string(), server.Url("/a"),
                                                       (dir / ("out" + std::to_string(i))).string()));
  while (sessions[0]->GetDownedLength() < 20000 && !sessions[0]->IsDone()) std::this_thread::yield();
  content::DownSession::StopAll();
  std::vector<int64_t> lengths;
  for (auto& s : sessions) {
    EXPECT_TRUE(s->IsDone());
    lengths.push_back(s->GetDownedLength());
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (size_t i = 0; i < sessions.size(); ++i) EXPECT_EQ(sessions[i]->GetDownedLength(), lengths[i]);
}

}  // namespace
