// The happy path against a real web server: nginx on 127.0.0.1, started by the test with its own config.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <thread>

#include "content/DownSession.h"
#include "content/HttpDownLoad.h"
#include "platform/engine/WebRequest.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/Nginx.h"
#include "tests/support/ZipFixture.h"

namespace content_test {

using namespace testing_support;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Packs three entries into an archive, keeps its bytes for comparison and lets a real nginx serve
// it. The server's web root and working directory both lie under the fixture's dir.
class NginxTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    // The skip returns from SetUp at once and gtest leaves out the test body, but TearDown still
    // runs; nginx is then null, and resetting it does nothing.
    if (Nginx::Binary().empty()) GTEST_SKIP() << "nginx is not installed (./dev installs nginx-light)";
    fs::create_directories(dir / "www");
    MakeZip(dir / "www" / "pack.zip", {{"sdata/a.lua", std::string(50000, 'l')},
                                       {"config/b.csv", RandomBytes(300000, 9), true},
                                       {"data/android/c.bundle", RandomBytes(100000, 8)}});
    archive = ReadFile(dir / "www" / "pack.zip");
    nginx = std::make_unique<Nginx>(dir / "www", dir / "nginx");
  }
  void TearDown() override {
    // The server goes before the base fixture is torn down, since it works on directories under
    // dir.
    nginx.reset();
    ContentFixture::TearDown();
  }

  // Compares the whole set of paths, directories with their trailing slash, so an extra file fails
  // as well as a missing one. The content check rebuilds b.csv from the size and seed used in
  // SetUp.
  void ExpectUnpacked(const fs::path& out) {
    EXPECT_EQ(Tree(out), (std::set<std::string>{"sdata/", "sdata/a.lua", "config/", "config/b.csv", "data/",
                                                "data/android/", "data/android/c.bundle"}));
    EXPECT_EQ(ReadFile(out / "config/b.csv"), RandomBytes(300000, 9));
  }

  std::string archive;
  std::unique_ptr<Nginx> nginx;
};

TEST_F(NginxTest, WorkerDownloadFreshAndResumed) {
  // With 0 no local file exists and the download starts fresh. With 123457 the file already holds
  // that many leading bytes of the archive, and the result must still equal the whole archive.
  for (size_t local : {size_t{0}, size_t{123457}}) {
    SCOPED_TRACE(local);
    const fs::path save = dir / ("w" + std::to_string(local)) / "pack.zip";
    fs::create_directories(save.parent_path());
    if (local) WriteFile(save, archive.substr(0, local));
    // Both rounds unpack into the same out-w, so the second one also has to cope with files left
    // by the first.
    auto s = content::DownSession::AsyncDown(save.string(), nginx->Url("/pack.zip"), (dir / "out-w").string());
    ASSERT_TRUE(FramesUntil([&] { return s->IsDone(); }));
    EXPECT_EQ(s->errMsg(), std::nullopt);
    EXPECT_TRUE(s->downDone());
    EXPECT_TRUE(s->unzipDone());
    // A plain comparison inside EXPECT_TRUE keeps a failure from printing the whole binary
    // archive.
    EXPECT_TRUE(ReadFile(save) == archive);
    ExpectUnpacked(dir / "out-w");
  }
}

TEST_F(NginxTest, FrameDrivenDownloadFreshAndResumed) {
  for (size_t local : {size_t{0}, size_t{123457}}) {
    SCOPED_TRACE(local);
    const fs::path save = dir / ("f" + std::to_string(local)) / "pack.zip";
    fs::create_directories(save.parent_path());
    if (local) WriteFile(save, archive.substr(0, local));
    engine::Ref<content::HttpDownLoad> d(
        content::HttpDownLoad::DownloadAndUnzip(save.string(), nginx->Url("/pack.zip"), (dir / "out-f").string()));
    // The checks follow without another frame in between, because the object destroys itself soon
    // after finish is set and its fields could then no longer be read.
    ASSERT_TRUE(FramesUntil([&] { return d->finish; }));
    EXPECT_EQ(d->errMsg, std::nullopt);
    EXPECT_TRUE(d->downDone);
    EXPECT_TRUE(d->unzipDone);
    // The length is that of the complete file in the resumed round too, not just of the part after
    // byte 123457.
    EXPECT_EQ(d->GetDownloadFileLen(), static_cast<int64_t>(archive.size()));
    EXPECT_TRUE(ReadFile(save) == archive);
    ExpectUnpacked(dir / "out-f");
  }
}

TEST_F(NginxTest, MissingFileIsAnErrorForBoth) {
  auto s = content::DownSession::AsyncDown((dir / "x.zip").string(), nginx->Url("/none.zip"), (dir / "o").string());
  engine::Ref<content::HttpDownLoad> d(
      content::HttpDownLoad::DownloadAndUnzip((dir / "y.zip").string(), nginx->Url("/none.zip"), (dir / "o").string()));
  // The frame-driven download destroys itself a frame after it finishes, possibly before the worker
  // download is done: keep its outcome when it shows.
  std::optional<std::string> frameError;
  // A flag apart from frameError is needed: an absent error is also a possible outcome, and must
  // end the wait so that the check below can report it.
  bool frameDone = false;
  ASSERT_TRUE(FramesUntil([&] {
    if (!frameDone && d && d->finish) {
      frameDone = true;
      frameError = d->errMsg;
    }
    return s->IsDone() && frameDone;
  }));
  EXPECT_NE(s->errMsg().value_or("").find("404"), std::string::npos) << s->errMsg().value_or("(none)");
  EXPECT_NE(frameError.value_or("").find("404"), std::string::npos) << frameError.value_or("(none)");
  // The body of the 404 reply must not be left behind as if it were the archive.
  EXPECT_FALSE(fs::exists(dir / "y.zip"));
}

// Every HTTP client of the library refuses a peer whose certificate it cannot verify.
TEST_F(NginxTest, EveryClientVerifiesTheTlsPeer) {
  // A second server, on TLS, with the same web root but its own working directory. The archive is
  // there to be fetched, so the certificate is what stands between the clients and success.
  Nginx tls(dir / "www", dir / "nginx-tls", true);
  const std::string url = tls.Url("/pack.zip");
  const std::string refusal = "SSL certificate problem";

  auto web = engine::WebRequest::Get(url);
  web->Send();
  auto s = content::DownSession::AsyncDown((dir / "w.zip").string(), url, "");
  engine::Ref<content::HttpDownLoad> d(content::HttpDownLoad::DownloadAndUnzip((dir / "f/f.zip").string(), url, ""));
  // The catalog itself is a local file and loads without the network; only its bundle points at
  // the TLS server. Loading the asset therefore drives the catalog's own HTTP client into the
  // refusal.
  const json cat = {{"format", "zvcatalog"},
                    {"version", 1},
                    {"bundles", {{{"name", "far.bundle"}, {"internalId", url}}}},
                    {"assets", {{{"address", "far"}, {"type", "TextAsset"}, {"bundle", "far.bundle"}, {"name", "t"}}}}};
  WriteFile(dir / "tls.catalog", cat.dump());
  ASSERT_EQ(catalog::Catalog::LoadContentCatalogAsync((dir / "tls.catalog").string())->Status(),
            catalog::OperationStatus::Succeeded);
  catalog::Handle h = catalog::Catalog::LoadAssetAsync(catalog::Key::Text("far"));

  // The frame-driven download removes itself soon after it finishes.
  ASSERT_TRUE(FramesUntil([&] { return d->finish; }));
  EXPECT_NE(d->errMsg.value_or("").find(refusal), std::string::npos) << d->errMsg.value_or("(none)");
  ASSERT_TRUE(FramesUntil([&] { return web->isDone() && s->IsDone() && h->IsDone(); }));
  EXPECT_EQ(web->result(), engine::WebRequest::Result::ConnectionError);
  EXPECT_NE(web->error().find(refusal), std::string::npos) << web->error();
  EXPECT_NE(s->errMsg().value_or("").find(refusal), std::string::npos) << s->errMsg().value_or("(none)");
  EXPECT_EQ(h->Status(), catalog::OperationStatus::Failed);
  EXPECT_NE(h->OperationException().find(refusal), std::string::npos) << h->OperationException();
  catalog::Catalog::Release(h);
}

// A test process that aborts takes its nginx with it: an orphaned nginx would keep the test runner's
// output pipe open until the runner's own time-out.
TEST(NginxFixtureTest, DiesWithAnAbortedTestProcess) {
  if (Nginx::Binary().empty()) GTEST_SKIP() << "nginx is not installed (./dev installs nginx-light)";
  testing_support::TempDir dir;
  fs::create_directories(dir / "www");
  // The fast style forks and goes straight on into the statement. The threadsafe style would run
  // the test again in a new process, with another temporary directory, and the tie file would not
  // be found here.
  GTEST_FLAG_SET(death_test_style, "fast");  // the child must see `dir`
  // abort() runs no destructors, so the Nginx object gets no chance to stop its server. The
  // temporary stream is closed at the end of its own statement, so pid and port are on disk before
  // the abort.
  EXPECT_EXIT(
      {
        Nginx n(dir / "www", dir / "nginx");
        std::ofstream(dir / "tie") << n.pid() << " " << n.port();
        std::abort();
      },
      testing::KilledBySignal(SIGABRT), "");
  pid_t pid = 0;
  int port = 0;
  std::ifstream(dir / "tie") >> pid >> port;
  // Stops here if the child wrote no pid: with 0, the kill at the end would signal this process's
  // whole group.
  ASSERT_GT(pid, 0);
  // Gone means: no longer a process, or a zombie waiting for a reaper that never comes.
  auto gone = [&] {
    // The line starts like "123 (nginx) S". If the process is gone the file cannot be opened, the
    // reads fail and the answer is true.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pid_field, comm, state;
    return !(stat >> pid_field >> comm >> state) || state == "Z";
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!gone() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(gone()) << "nginx outlived the test process that started it";
  // Cleans up after a failure, so that the orphan does not hold the runner's pipe open.
  if (!gone()) ::kill(pid, SIGKILL);
}

}  // namespace
}  // namespace content_test
