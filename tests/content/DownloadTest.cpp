// Both downloads against the scripted fault server: what is on disk and what is reported after each way a
// server can answer, resuming, stopping, and the frame-driven variant's retry and unpack budget.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "content/DownSession.h"
#include "content/HttpDownLoad.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/HttpFaultServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipFixture.h"

namespace content_test {

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

// Runs two download variants against a local server that misbehaves on demand, then compares the
// file on disk, the reported flags and error, and the body requests the server saw. Tests that
// hold for both go through one parameterized fixture, whose Run hides that one variant is a shared
// session polled with IsDone and the other an engine object that is gone a frame after it
// finishes. Both are waited for by running engine frames until they report the end. Behaviour
// checked in one variant alone, such as the retry or the unpack budget, has its own fixtures
// further down.
enum class Variant { Worker, Frame };

// gtest appends this to the test name, so it may hold only letters, digits and underscores and
// must differ for each value.
std::string VariantName(const testing::TestParamInfo<Variant>& p) {
  return p.param == Variant::Worker ? "DownSession" : "HttpDownLoad";
}

// A copy of everything the checks need, taken as soon as the end is reported, because the
// frame-driven object cannot be asked later. If the end never comes, finished stays false.
struct Outcome {
  bool finished = false;
  bool downDone = false;
  bool unzipDone = false;
  std::optional<std::string> errMsg;
  int64_t total = 0;
  int64_t downed = 0;
  float downProgress = 0;
  float unzipProgress = 0;
};

class DownloadTest : public ContentFixture, public testing::WithParamInterface<Variant> {
 protected:
  // The 60000 random bytes are stored uncompressed, which keeps the archive longer than the
  // cut-off points used below (at most 25000 bytes) and lets a test find those bytes inside it.
  // The entry with a space and a backslash and the bare folder entry exercise name handling.
  void SetUp() override {
    ContentFixture::SetUp();
    fs::path src = dir / "src";
    fs::create_directories(src);
    MakeZip(src / "a.zip", {{"a.txt", std::string(3000, 'a')},
                            {"dir/b.bin", RandomBytes(60000, 7), true},
                            {"c d\\e.txt", "hello"},
                            {"empty/", ""}});
    // Held in memory because it is both the body served and the content expected at the save path.
    archive = ReadFile(src / "a.zip");
  }
  // Both settings are static and would carry over into the next test in the same process.
  void TearDown() override {
    content::HttpDownLoad::maxTryTime = 0;
    content::HttpDownLoad::unzipspeed = 0x300000;
    ContentFixture::TearDown();
  }

  // Runs one download of `url` to `save`, unpacking into `unzip`, until it reports the end.
  Outcome Run(const std::string& url, const std::string& save, const std::string& unzip) {
    Outcome o;
    if (GetParam() == Variant::Worker) {
      auto s = content::DownSession::AsyncDown(save, url, unzip);
      o.finished = FramesUntil([&] { return s->IsDone(); });
      o.downDone = s->downDone();
      o.unzipDone = s->unzipDone();
      o.errMsg = s->errMsg();
      o.total = s->GetDownloadFileLen();
      o.downed = s->GetDownedLength();
      o.downProgress = s->GetDownProgress();
      o.unzipProgress = s->GetUnzipProgress();
      return o;
    }
    engine::Ref<content::HttpDownLoad> d(content::HttpDownLoad::DownloadAndUnzip(save, url, unzip));
    // Before the length is known (a loopback reply may already have come within the start call).
    if (d->totalLength < 1) {
      EXPECT_EQ(d->GetDownloadProgress(), 0.0f);
    }
    // The reference turns null when the engine destroys the object, so it is tested before finish
    // is read; otherwise a download that vanished early would be dereferenced.
    o.finished = FramesUntil([&] { return !d || d->finish; });
    if (!d) {
      ADD_FAILURE() << "the download's object went before it reported the end";
      return o;
    }
    o.downDone = d->downDone;
    o.unzipDone = d->unzipDone;
    o.errMsg = d->errMsg;
    o.total = d->GetDownloadFileLen();
    o.downed = d->GetDownedLength();
    o.downProgress = d->GetDownProgress();
    o.unzipProgress = d->GetUnzipProgress();
    // It goes with the next frame (whose Update calls still see it).
    Frame();
    EXPECT_FALSE(d) << "the finished download's object is still there";
    return o;
  }

  std::string archive;
  HttpFaultServer server;
};

// What the download left at the save path. NoneOrEmpty: the worker creates the file before it asks for
// the length, the frame-driven variant only once it has one.
enum class FileIs { Whole, Prefix, Local, NoneOrEmpty, NotAFile };

struct Case {
  const char* name;
  Resource resource;
  // What is on disk before: nothing (npos), the first `local` bytes of the served body, or extra bytes.
  size_t local;
  std::string junk;  // appended to the local bytes
  bool savePathIsFolder;
  FileIs file;
  size_t prefix;  // for FileIs::Prefix
  bool downDone;
  bool unzipDone;
  const char* error;  // fragment of errMsg, or nullptr for none
  int64_t getFrom;    // range start of the one body request, or -1 for none
};

// Must not be mixed up with a local size of 0, which would create an empty file first.
constexpr size_t kNone = std::string::npos;

// Each row sets up what is on disk, serves one resource, runs one download and checks four things:
// the file, the flags and error, the unpacked folder and the body request. Both variants share the
// rows, so where they differ the checks allow for it.
TEST_P(DownloadTest, ServerRepliesTable) {
  const std::string damaged = [&] {
    std::string d = archive;
    // Flip a byte inside the stored entry's data: its checksum no longer matches.
    size_t at = d.find(RandomBytes(60000, 7).substr(1000, 16));
    d[at + 3] = static_cast<char>(d[at + 3] ^ 0x5a);
    return d;
  }();
  const size_t n = archive.size();
  // Every resource starts as the good archive, and the lines below change just what their row
  // needs.
  auto res = [&](Mode m) {
    Resource r;
    r.body = archive;
    r.mode = m;
    return r;
  };
  Resource error500 = res(Mode::ErrorStatus);
  Resource error404 = res(Mode::HeadError);
  error404.errorStatus = 404;
  Resource stall = res(Mode::Stall);
  // The cut falls inside the body, so the row can tell a kept prefix of 20000 bytes from an empty
  // or a whole file.
  stall.cutAfter = 20000;
  Resource drop = res(Mode::Drop);
  drop.cutAfter = 20000;
  Resource slow = res(Mode::Slow);
  Resource bad = res(Mode::HonourRange);
  bad.body = damaged;
  Resource notZip = res(Mode::HonourRange);
  notZip.body = std::string(5000, 'x');
  Resource overlapping = res(Mode::HonourRange);
  overlapping.body = testing_support::OneHeaderListedOften(dir / "overlap.zip", std::string(20000, 'o'), 20);
  Resource endless = res(Mode::Endless);
  Resource fragment416 = res(Mode::Unsatisfiable);
  fragment416.rangeTotal = 1000;  // the server echoes the fragment's length as its own

  const Case cases[] = {
      {"honours range, nothing on disk", res(Mode::HonourRange), kNone, "", false, FileIs::Whole, 0, true, true,
       nullptr, 0},
      {"honours range, resumes a partial file", res(Mode::HonourRange), 1000, "", false, FileIs::Whole, 0, true, true,
       nullptr, 1000},
      {"ignores range: restarts instead of appending", res(Mode::IgnoreRange), 1000, "", false, FileIs::Whole, 0, true,
       true, nullptr, 1000},
      {"error status with a body", error500, 1000, "", false, FileIs::Local, 0, false, false,
       "500 Internal Server Error", 1000},
      {"error status on the length request", error404, 1000, "", false, FileIs::Local, 0, false, false, "404 Not Found",
       -1},
      {"no length", res(Mode::NoLength), kNone, "", false, FileIs::NoneOrEmpty, 0, false, false, "no Content-Length",
       -1},
      {"stall", stall, kNone, "", false, FileIs::Prefix, 20000, false, false, "too slow", 0},
      {"drop mid-body", drop, kNone, "", false, FileIs::Prefix, 20000, false, false, "transfer closed", 0},
      {"slow", slow, kNone, "", false, FileIs::Whole, 0, true, true, nullptr, 0},
      {"already complete: no body request, unpacked again", res(Mode::HonourRange), n, "", false, FileIs::Whole, 0,
       true, true, nullptr, -1},
      {"local file longer than the server's: starts again", res(Mode::HonourRange), n, "junk", false, FileIs::Whole, 0,
       true, true, nullptr, 0},
      {"416 whose total is the local length but not the announced one", res(Mode::HeadLies), n, "", false,
       FileIs::Local, 0, false, false, "416", static_cast<int64_t>(n)},
      {"416 echoing the length of a fragment", fragment416, 1000, "", false, FileIs::Local, 0, false, false, "416",
       1000},
      {"206 body running on past the announced length", endless, 1000, "", false, FileIs::Whole, 0, false, false,
       "runs past the length", 1000},
      {"damaged archive", bad, kNone, "", false, FileIs::Whole, 0, true, false, "CRC", 0},
      {"not an archive", notZip, kNone, "", false, FileIs::Whole, 0, true, false, "zip", 0},
      {"archive with overlapping entries", overlapping, kNone, "", false, FileIs::Whole, 0, true, false,
       "entries overlap", 0},
      {"file cannot be opened", res(Mode::HonourRange), kNone, "", true, FileIs::NotAFile, 0, false, false, "cannot",
       -1},
  };

  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row has its own path, save folder and output folder, so the requests counted and files
    // found belong to that row alone.
    const std::string path = "/r" + std::to_string(row) + ".zip";
    const fs::path save = dir / ("save" + std::to_string(row)) / "a.zip";
    const fs::path out = dir / ("out" + std::to_string(row++));
    fs::create_directories(save.parent_path());
    server.Serve(path, c.resource);
    std::string before;
    if (c.savePathIsFolder) {
      fs::create_directories(save);
    } else if (c.local != kNone) {
      // With local equal to the archive's size, substr gives the whole body; the junk then makes
      // the file 4 bytes longer than the server's.
      before = c.resource.body.substr(0, c.local) + c.junk;
      WriteFile(save, before);
    }

    Outcome o = Run(server.Url(path), save.string(), out.string());
    // Stops the whole table, since the flags and file of a download still running would mean
    // nothing.
    ASSERT_TRUE(o.finished) << "never reported the end";

    switch (c.file) {
      case FileIs::Whole:
        EXPECT_TRUE(ReadFile(save) == c.resource.body) << "file differs from the served body";
        break;
      case FileIs::Prefix:
        EXPECT_TRUE(ReadFile(save) == c.resource.body.substr(0, c.prefix)) << "not the sent prefix";
        break;
      case FileIs::Local:
        EXPECT_TRUE(ReadFile(save) == before) << "the local file changed";
        break;
      case FileIs::NoneOrEmpty:
        EXPECT_TRUE(!fs::exists(save) || fs::file_size(save) == 0u);
        break;
      case FileIs::NotAFile:
        EXPECT_TRUE(fs::is_directory(save));
        break;
    }
    EXPECT_EQ(o.downDone, c.downDone);
    EXPECT_EQ(o.unzipDone, c.unzipDone);
    if (c.error)
      EXPECT_NE(o.errMsg.value_or("(none)").find(c.error), std::string::npos) << o.errMsg.value_or("(none)");
    else
      EXPECT_EQ(o.errMsg, std::nullopt);
    if (c.unzipDone) {
      // The listing shows the name rules: "c d\e.txt" loses its space and the backslash becomes a
      // folder separator, giving cd/e.txt, and the entry "empty/" leaves an empty folder.
      EXPECT_EQ(Tree(out),
                (std::set<std::string>{"a.txt", "dir/", "dir/b.bin", "cd/", "cd/e.txt", "empty/"}));
      EXPECT_EQ(ReadFile(out / "dir/b.bin"), RandomBytes(60000, 7));
      EXPECT_EQ(o.downProgress, 1.0f);
      EXPECT_GT(o.unzipProgress, 0.0f);
      // The unpack ratio stays below 1 even when everything is unpacked, so completion has to be
      // read from unzipDone and not from the progress.
      EXPECT_LT(o.unzipProgress, 1.0f);
    } else if (c.error && std::string(c.error) != "CRC") {
      EXPECT_FALSE(fs::exists(out / "a.txt")) << "unpacked after a failed download";
      EXPECT_FALSE(fs::exists(out / "f00")) << "unpacked an overlapping archive";
    }

    std::vector<SeenRequest> gets = server.Gets(path);
    if (c.getFrom < 0) {
      EXPECT_TRUE(gets.empty()) << "a body request was sent";
    } else {
      // An assertion rather than an expectation, as the next lines index the first request.
      ASSERT_EQ(gets.size(), 1u);
      std::string range = "bytes=" + std::to_string(c.getFrom) + "-";
      // The frame-driven variant bounds the range with the total length itself.
      if (GetParam() == Variant::Frame)
        range +=
            std::to_string(c.resource.body.size() + (c.resource.mode == Mode::HeadLies ? c.resource.headExtra : 0));
      // With HeadLies the announced length is the body's size plus headExtra, and the frame-driven
      // variant takes its bound from that announcement, not from the real body.
      EXPECT_EQ(gets[0].range, range);
    }
  }
}

// The link itself has to be replaced by a regular file. The target is checked as well, because a
// download that followed the link would still show the right bytes when read through the save
// name.
TEST_P(DownloadTest, ALinkAtTheSaveNameIsReplacedNeverWrittenThrough) {
  struct Case {
    const char* name;
    std::string target;  // what the link points at, outside the download's folder
    bool folder;
  };
  const Case cases[] = {
      {"link to a file", "keep", false},
      {"link to a partial copy, which a resume would append to", archive.substr(0, 1000), false},
      {"link to a folder", "", true},
  };
  Resource r;
  r.body = archive;
  server.Serve("/a.zip", r);
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path outside = dir / ("outside" + std::to_string(row));
    const fs::path save = dir / ("save" + std::to_string(row++)) / "a.zip";
    fs::create_directories(save.parent_path());
    if (c.folder)
      fs::create_directories(outside);
    else
      WriteFile(outside, c.target);
    // The link is made after its target, and the save folder is new in each round, so nothing else
    // occupies the name.
    fs::create_symlink(outside, save);

    // No unpack folder is given, which limits the test to the saved file.
    Outcome o = Run(server.Url("/a.zip"), save.string(), "");
    ASSERT_TRUE(o.finished);
    EXPECT_TRUE(o.downDone) << o.errMsg.value_or("");
    EXPECT_FALSE(fs::is_symlink(save));
    EXPECT_TRUE(ReadFile(save) == archive) << "the saved file is not the served body";
    if (c.folder)
      EXPECT_TRUE(fs::is_empty(outside));
    else
      EXPECT_TRUE(ReadFile(outside) == c.target) << "written through the link";
  }
  // The body request of the resumable case still started from nothing: the link's target counts for none.
  for (const SeenRequest& g : server.Gets("/a.zip")) EXPECT_EQ(g.range.rfind("bytes=0-", 0), 0u) << g.range;
}

// The download itself succeeds and only the unpacking fails. The entry dir/b.bin would land in the
// outside folder if the existing link were taken for an ordinary folder.
TEST_P(DownloadTest, AFolderLinkInTheUnpackFolderIsRefused) {
  Resource r;
  r.body = archive;
  server.Serve("/a.zip", r);
  const fs::path out = dir / "out", outside = dir / "outside";
  fs::create_directories(out);
  fs::create_directories(outside);
  fs::create_directory_symlink(outside, out / "dir");  // the archive holds dir/b.bin
  Outcome o = Run(server.Url("/a.zip"), (dir / "a.zip").string(), out.string());
  ASSERT_TRUE(o.finished);
  EXPECT_TRUE(o.downDone);
  EXPECT_FALSE(o.unzipDone);
  EXPECT_NE(o.errMsg.value_or("").find("dir is a link"), std::string::npos) << o.errMsg.value_or("(none)");
  EXPECT_TRUE(fs::is_empty(outside)) << "written through the link";
}

// The time is measured from the server's last sent byte, not from the start of the download, since
// the time-out counts silence and not total duration.
TEST_P(DownloadTest, AStallEndsTheReadTimeOutAfterTheLastByte) {
  Resource r;
  r.body = archive;
  r.mode = Mode::Stall;
  r.cutAfter = 3000;
  server.Serve("/a.zip", r);  // the fixture's read time-out: 2000 ms
  Outcome o = Run(server.Url("/a.zip"), (dir / "a.zip").string(), "");
  // Read straight after Run, before the other checks can add to the measured time.
  const auto end = std::chrono::steady_clock::now();
  ASSERT_TRUE(o.finished);
  EXPECT_NE(o.errMsg.value_or("").find("too slow"), std::string::npos) << o.errMsg.value_or("(none)");
  ASSERT_EQ(server.Gets("/a.zip").size(), 1u);
  const double after = std::chrono::duration<double>(end - server.Gets("/a.zip")[0].lastSent).count();
  // Checked about once a second: the end comes within a second of the time-out (and some slack for a
  // loaded machine), not seconds later.
  EXPECT_GE(after, 2.0);
  // That is 2.0 s of time-out, up to 1 s until the next check and 0.5 s of slack.
  EXPECT_LT(after, 3.5);
  EXPECT_EQ(fs::file_size(dir / "a.zip"), 3000u);
}

TEST_P(DownloadTest, QuitEndsARunningTransferAndNothingIsWrittenAfterIt) {
  Resource r;
  r.body = RandomBytes(8 << 20, 11);
  r.mode = Mode::Slow;  // about 50 KiB a second: minutes for the whole body
  r.slowChunk = 1024;
  r.slowDelayMs = 20;
  server.Serve("/big", r);
  const fs::path save = dir / "big";
  // Only one of these two is set, depending on the variant. They are declared out here so that the
  // outcome can still be looked at after the quit.
  std::shared_ptr<content::DownSession> session;
  engine::Ref<content::HttpDownLoad> frame;
  if (GetParam() == Variant::Worker)
    session = content::DownSession::AsyncDown(save.string(), server.Url("/big"), (dir / "out").string());
  else
    frame = engine::Ref<content::HttpDownLoad>(
        content::HttpDownLoad::DownloadAndUnzip(save.string(), server.Url("/big"), (dir / "out").string()));
  // Waiting for more than 8192 bytes on disk proves that the body is really being written when the
  // quit comes.
  ASSERT_TRUE(FramesUntil([&] { return fs::exists(save) && fs::file_size(save) > 8192; }));

  const auto before = std::chrono::steady_clock::now();
  engine_->Quit();
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  EXPECT_LT(took, 5.0) << "the quit waited for the transfer";
  if (session) {
    // No frame runs between the quit and this check, so Quit itself has to bring the session to
    // its end.
    EXPECT_TRUE(session->IsDone());
  }
  // The engine destroys the object during the quit, which the reference shows by turning null.
  EXPECT_FALSE(frame);
  // Taken after Quit has returned, so bytes written while it was stopping the transfer are
  // allowed; later ones are not.
  const auto size = fs::file_size(save);
  EXPECT_LT(size, r.body.size());
  // The server sees its connection go, and the file stays as the quit left it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The server notices the closed connection in its own time, so the state is asked for anew on
  // each pass, for at most 5 seconds.
  while (!server.Gets("/big")[0].closed && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(server.Gets("/big")[0].closed);
  // At about 50 KiB a second, a transfer still running would add some 15 KiB in this pause, enough
  // to show in the size.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(fs::file_size(save), size) << "written after the quit";
}

// The first run leaves 25000 bytes and fails. The second must ask for the rest only and join it at
// the right place, which the comparison of the whole file proves.
TEST_P(DownloadTest, ResumeAfterAnInterruptedTransferGivesTheSameFile) {
  Resource r;
  r.body = archive;
  r.mode = Mode::Drop;
  r.cutAfter = 25000;
  r.failingGets = 1;  // the second attempt is served whole
  server.Serve("/a.zip", r);
  const fs::path save = dir / "dl" / "a.zip";
  fs::create_directories(save.parent_path());

  Outcome first = Run(server.Url("/a.zip"), save.string(), (dir / "out").string());
  ASSERT_TRUE(first.finished);
  EXPECT_FALSE(first.downDone);
  EXPECT_EQ(fs::file_size(save), 25000u);

  Outcome second = Run(server.Url("/a.zip"), save.string(), (dir / "out").string());
  ASSERT_TRUE(second.finished);
  EXPECT_TRUE(second.downDone);
  EXPECT_TRUE(second.unzipDone);
  EXPECT_EQ(second.errMsg, std::nullopt);
  EXPECT_TRUE(ReadFile(save) == archive) << "the resumed file is not byte-identical";
  std::vector<SeenRequest> gets = server.Gets("/a.zip");
  ASSERT_EQ(gets.size(), 2u);
  // Just the start is compared, because the two variants write the end of the range differently.
  EXPECT_EQ(gets[1].range.rfind("bytes=25000-", 0), 0u) << gets[1].range;
}

// The stop must come while the body is under way. At 1024 bytes every 20 ms the archive of over
// 60000 bytes takes more than a second, which leaves time after the first 4096 bytes.
TEST_P(DownloadTest, StopDuringTheBodyEndsWithCancel) {
  Resource r;
  r.body = archive;
  r.mode = Mode::Slow;
  r.slowChunk = 1024;
  r.slowDelayMs = 20;
  server.Serve("/a.zip", r);
  const fs::path save = dir / "dl" / "a.zip";
  fs::create_directories(save.parent_path());

  bool stopped = false;
  // Borrowed from the shared pointer inside the branch below and valid only as long as that one
  // lives.
  content::DownSession* session = nullptr;
  Outcome o;
  if (GetParam() == Variant::Worker) {
    auto s = content::DownSession::AsyncDown(save.string(), server.Url("/a.zip"), (dir / "out").string());
    session = s.get();
    ASSERT_TRUE(FramesUntil([&] {
      // The stop is sent from within the polling condition, and the flag keeps it to one call
      // although the condition is tested repeatedly until the end.
      if (!stopped && session->GetDownedLength() > 4096) {
        session->StopDown();
        stopped = true;
      }
      return session->IsDone();
    }));
    o.downDone = s->downDone();
    o.errMsg = s->errMsg();
  } else {
    engine::Ref<content::HttpDownLoad> d(
        content::HttpDownLoad::DownloadAndUnzip(save.string(), server.Url("/a.zip"), (dir / "out").string()));
    ASSERT_TRUE(FramesUntil([&] {
      // This variant is polled through its own fields, with fileLength standing in for
      // GetDownedLength.
      if (!stopped && d->fileLength > 4096) {
        d->StopDown();
        stopped = true;
      }
      return d->finish;
    }));
    o.downDone = d->downDone;
    o.errMsg = d->errMsg;
  }
  EXPECT_FALSE(o.downDone);
  EXPECT_EQ(o.errMsg, "cancel");
  const std::string partial = ReadFile(save);
  // The length alone would not do: the bytes kept must also match the start of the archive, or a
  // later resume would build a broken file.
  EXPECT_LT(partial.size(), archive.size());
  EXPECT_TRUE(archive.compare(0, partial.size(), partial) == 0) << "the partial file is not a prefix";
  EXPECT_FALSE(fs::exists(dir / "out" / "a.txt"));
}

INSTANTIATE_TEST_SUITE_P(Variants, DownloadTest, testing::Values(Variant::Worker, Variant::Frame), VariantName);

// ---- one variant only

class WorkerDownloadTest : public ContentFixture {
 protected:
  HttpFaultServer server;
};

// The body is no archive, so any attempt to unpack it would show up as an error.
TEST_F(WorkerDownloadTest, NoUnzipFolderMeansNoUnpacking) {
  Resource r;
  r.body = std::string(5000, 'z');
  server.Serve("/f", r);
  auto s = content::DownSession::AsyncDown((dir / "f").string(), server.Url("/f"), "");
  ASSERT_TRUE(FramesUntil([&] { return s->IsDone(); }));
  EXPECT_TRUE(s->downDone());
  EXPECT_FALSE(s->unzipDone());
  EXPECT_EQ(s->errMsg(), std::nullopt);
  EXPECT_EQ(s->GetDownloadFileLen(), 5000);
  // GetDownloadProgress stops at 0.9 here although the file is complete; GetDownProgress is a
  // different figure, which reaches 1.0 after a full download in the table test.
  EXPECT_EQ(s->GetDownloadProgress(), 0.9f);
}

// With the setting left out, the default read time-out of 15000 ms ends a body that stops after 3000 bytes.
TEST_F(WorkerDownloadTest, AStallEndsFifteenSecondsAfterTheLastByteByDefault) {
  // Has to happen before the session starts; the fixture's 2000 ms would otherwise still apply.
  engine::Settings::Remove("download.read_timeout_ms");
  Resource r;
  r.body = RandomBytes(100000, 12);
  r.mode = Mode::Stall;
  r.cutAfter = 3000;
  server.Serve("/f", r);
  auto s = content::DownSession::AsyncDown((dir / "f").string(), server.Url("/f"), "");
  ASSERT_TRUE(FramesUntil([&] { return s->IsDone(); }, 40));
  const auto end = std::chrono::steady_clock::now();
  EXPECT_NE(s->errMsg().value_or("").find("too slow"), std::string::npos) << s->errMsg().value_or("(none)");
  const double after = std::chrono::duration<double>(end - server.Gets("/f")[0].lastSent).count();
  EXPECT_GE(after, 15.0);
  // The same margins as in the short test: 15 s of silence, up to 1 s until the next check and 0.5
  // s of slack.
  EXPECT_LT(after, 16.5);
}

// The constructor only stores the job. AsyncDown is what starts it, so after a frame there is
// neither progress nor a file.
TEST_F(WorkerDownloadTest, ANewSessionDoesNotRunByItself) {
  content::DownSession s((dir / "f").string(), server.Url("/f"), "");
  Frame();
  EXPECT_FALSE(s.IsDone());
  EXPECT_EQ(s.GetDownProgress(), 0.0f);
  EXPECT_FALSE(fs::exists(dir / "f"));
}

class FrameDownloadTest : public ContentFixture {
 protected:
  // The retry count and the unpack budget are static, so a test that changes them must not pass
  // them on.
  void TearDown() override {
    content::HttpDownLoad::maxTryTime = 0;
    content::HttpDownLoad::unzipspeed = 0x300000;
    ContentFixture::TearDown();
  }
  HttpFaultServer server;
};

// One failing reply and one allowed retry: the first run leaves 10000 bytes, and the second
// continues from there within the same object.
TEST_F(FrameDownloadTest, RetriesAfterThreeSecondsAndResumes) {
  const std::string body = RandomBytes(50000, 3);
  Resource r;
  r.body = body;
  r.mode = Mode::Drop;
  r.cutAfter = 10000;
  r.failingGets = 1;
  server.Serve("/f", r);
  // Set before the download is created, so that the first failure already finds a retry allowed.
  content::HttpDownLoad::maxTryTime = 1;
  engine::LogCapture log;
  engine::Ref<content::HttpDownLoad> d(
      content::HttpDownLoad::DownloadAndUnzip((dir / "f").string(), server.Url("/f"), ""));

  // The first run fails, then waits 3 s of game time before it logs the retry and runs again.
  ASSERT_TRUE(FramesUntil([&] { return d->errMsg.has_value(); }));
  // The wait follows game time, so 30 frames of 0.1 s pass it quickly. The limit of 10 ends the
  // loop if the log line never comes.
  double waited = 0;
  while (!log.Contains("retry download") && waited < 10) {
    Frame(0.1);
    waited += 0.1;
  }
  // The tolerance covers the step of 0.1 s and a frame or so on either side.
  EXPECT_NEAR(waited, 3.0, 0.25);
  EXPECT_EQ(log.Count("retry download transfer closed"), 1u);
  EXPECT_EQ(log.Count(" bytes remaining to read 0"), 1u) << "the retry line ends with the try number";
  ASSERT_TRUE(FramesUntil([&] { return d->finish; }));
  EXPECT_TRUE(d->downDone);
  EXPECT_EQ(ReadFile(dir / "f"), body);
  EXPECT_EQ(server.Gets("/f")[1].range, "bytes=10000-50000");
}

// The range ends with the length itself: 5000 bytes with 1000 already on disk give
// "bytes=1000-5000".
TEST_F(FrameDownloadTest, AsksForTheRangeUpToTheTotalLength) {
  Resource r;
  r.body = RandomBytes(5000, 4);
  server.Serve("/f", r);
  WriteFile(dir / "f", r.body.substr(0, 1000));
  engine::Ref<content::HttpDownLoad> d(
      content::HttpDownLoad::DownloadAndUnzip((dir / "f").string(), server.Url("/f"), ""));
  ASSERT_TRUE(FramesUntil([&] { return d->finish; }));
  ASSERT_EQ(server.Gets("/f").size(), 1u);
  EXPECT_EQ(server.Gets("/f")[0].range, "bytes=1000-5000");
  EXPECT_EQ(ReadFile(dir / "f"), r.body);
}

TEST_F(FrameDownloadTest, UnpackingPausesOnceTheFrameBudgetIsSpent) {
  // Four stored entries of 2 MB compressed each: with the 3 MB budget two go per frame.
  std::vector<ZipEntry> entries;
  for (int i = 0; i < 4; ++i) entries.push_back({"e" + std::to_string(i), RandomBytes(2 << 20, 10 + i), true});
  // Written straight to the save path, so the download finds a complete file and goes on to
  // unpacking.
  MakeZip(dir / "big.zip", entries);
  Resource r;
  r.body = ReadFile(dir / "big.zip");
  server.Serve("/big.zip", r);
  engine::Ref<content::HttpDownLoad> d(content::HttpDownLoad::DownloadAndUnzip(
      (dir / "big.zip").string(), server.Url("/big.zip"), (dir / "out").string()));
  std::vector<int64_t> seen;  // unzipLength after each frame that changed it
  ASSERT_TRUE(FramesUntil([&] {
    // Compared with 0 while the list is empty, so the frames spent on the length request add no
    // entry.
    if (d->unzipLength != (seen.empty() ? 0 : seen.back())) seen.push_back(d->unzipLength);
    return d->finish;
  }));
  EXPECT_TRUE(d->unzipDone);
  EXPECT_TRUE(server.Gets("/big.zip").empty()) << "the complete file was requested again";
  const int64_t mb2 = 2 << 20;
  // The budget of 3145728 bytes is not used up by the first entry (2097152), so a second one
  // follows and brings the sum to 4194304, past the budget. The other two wait for the next frame,
  // which gives the steps 4194304 and 8388608.
  EXPECT_EQ(seen, (std::vector<int64_t>{2 * mb2, 4 * mb2}));
}

// Polls a download from Update, as a script component would.
struct Poller : engine::ScriptComponent {
  engine::Ref<content::HttpDownLoad> d;
  bool sawFinish = false;
  void Update() override {
    // The reference is tested first because the object disappears while this component keeps being
    // updated.
    if (d && d->finish) sawFinish = true;
  }
};

// The finished object must survive until the next round of Update calls, whichever order the
// components run in. Destroying it in the frame that sets finish could hide the result from a
// polling script.
TEST_F(FrameDownloadTest, AComponentPollingInUpdateSeesTheOutcome) {
  Resource r;
  r.body = RandomBytes(5000, 4);
  server.Serve("/f", r);
  engine::Ref<content::HttpDownLoad> d(
      content::HttpDownLoad::DownloadAndUnzip((dir / "f").string(), server.Url("/f"), ""));
  // The component gets its own reference to the same download, which does not keep the object from
  // going.
  auto* poller = engine::GameObject::Create("poller")->AddComponent<Poller>([&](Poller& p) { p.d = d; });
  // Waits for the object to go, not for finish, so that the last Update which could see it has
  // run.
  ASSERT_TRUE(FramesUntil([&] { return !d; }));
  EXPECT_TRUE(poller->sawFinish) << "the object went before an Update could see it finish";
}

// An announced length of 0 ends the job before any body request. Callers see finish with neither
// downDone nor an error, so testing errMsg alone would take this for a success.
TEST_F(FrameDownloadTest, ZeroLengthReplyEndsWithoutAnError) {
  Resource r;  // an empty body: Content-Length 0
  server.Serve("/f", r);
  engine::Ref<content::HttpDownLoad> d(
      content::HttpDownLoad::DownloadAndUnzip((dir / "f").string(), server.Url("/f"), ""));
  ASSERT_TRUE(FramesUntil([&] { return d->finish; }));
  EXPECT_FALSE(d->downDone);
  EXPECT_EQ(d->errMsg, std::nullopt);
  EXPECT_TRUE(server.Gets("/f").empty());
}

}  // namespace
}  // namespace content_test
