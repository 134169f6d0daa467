// Download throughput from a local nginx against `curl -o` of the same file, and unpack throughput
// against `unzip -q` of the same archive, each pair measured in the same run.
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/Ratio.h"
#include "content/DownSession.h"
#include "content/HttpDownLoad.h"
#include "files/ZipTools.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Settings.h"
#include "tests/support/Nginx.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipFixture.h"

// Measures downloads of one 64 MiB file and unpacking of one archive, with curl and unzip run as
// child processes for the baselines. The benchmarks share the World that W() builds on first use,
// which happens before a timing loop starts, so making the web root, server and archive is not
// measured. Within a loop, the old output is removed while the timer is paused, so every iteration
// writes from nothing. main names the pairs to compare, and the ratios are printed once all
// benchmarks have run.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr size_t kFileBytes = 64u << 20;

// Works in blocks of 64 bytes: block k is random when k is a multiple of repeatEvery, otherwise it
// copies the block before. With 4, block 0 is random and 1 to 3 repeat it, so a quarter of the
// data is fresh. Block 0 is never a copy, so i - 64 can't underflow. With 0 the test stops before
// the modulo and every byte is random.
std::string Noise(size_t n, unsigned seed, int repeatEvery = 0) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = repeatEvery && (i / 64) % repeatEvery ? s[i - 64] : static_cast<char>(rng());
  return s;
}

// The web root, the nginx serving it, and the archive to unpack; made once for the whole run.
struct World {
  // Declared first, so destroyed last, after the nginx that serves files from it.
  testing_support::TempDir dir;
  std::unique_ptr<testing_support::Nginx> nginx;
  // Stays empty when no nginx binary is found; NeedNginx tests this.
  std::string url;
  fs::path archive;

  World() {
    fs::create_directories(dir / "www");
    {
      std::FILE* f = std::fopen((dir / "www" / "big.bin").c_str(), "wb");
      // One random MiB written 64 times makes up kFileBytes.
      std::string chunk = Noise(1 << 20, 1);
      for (size_t i = 0; i < kFileBytes / chunk.size(); ++i) std::fwrite(chunk.data(), 1, chunk.size(), f);
      std::fclose(f);
    }
    if (!testing_support::Nginx::Binary().empty()) {
      nginx = std::make_unique<testing_support::Nginx>(dir / "www", dir / "nginx");
      url = nginx->Url("/big.bin");
    }
    // 200 entries of 256 KiB that deflate to about a quarter, in folders, as content archives look.
    std::vector<testing_support::ZipEntry> entries;
    // Entry 13 becomes d3/f13.bin. Each entry has its own seed, so no two start from the same
    // random sequence.
    for (int i = 0; i < 200; ++i)
      entries.push_back(
          {"d" + std::to_string(i % 10) + "/f" + std::to_string(i) + ".bin", Noise(256 << 10, 100 + i, 4)});
    archive = dir / "pack.zip";
    testing_support::MakeZip(archive, entries);
  }
};

World& W() {
  static World w;
  return w;
}

// Runs a program found on PATH and waits for it. Returns its exit code, or -1 if it could not be
// started or did not exit normally. The arguments are taken by value because argv needs writable
// strings that live until the call returns.
int Spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// SkipWithError only marks the benchmark, so the caller must return when this gives false.
bool NeedNginx(benchmark::State& state) {
  if (!W().url.empty()) return true;
  state.SkipWithError("nginx is not installed");
  return false;
}

// Takes a file or a whole folder. The error_code overload keeps a failed removal from throwing.
void Remove(const fs::path& p) {
  std::error_code ec;
  fs::remove_all(p, ec);
}

void BM_CurlDownload(benchmark::State& state) {
  if (!NeedNginx(state)) return;
  const fs::path out = W().dir / "curl.bin";
  for (auto _ : state) {
    state.PauseTiming();
    Remove(out);
    state.ResumeTiming();
    // Starting the process and waiting for its exit are part of the measured time.
    if (Spawn({"curl", "-s", "-o", out.string(), W().url}) != 0) state.SkipWithError("curl failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

// The argument is the read size ("download.read_bytes"); 16384 is the default.
void BM_DownSession(benchmark::State& state) {
  if (!NeedNginx(state)) return;
  // A process-wide setting, so it is removed after the loop to keep it from the benchmarks that
  // run later.
  engine::Settings::Set("download.read_bytes", state.range(0));
  const fs::path out = W().dir / "session.bin";
  for (auto _ : state) {
    state.PauseTiming();
    Remove(out);
    state.ResumeTiming();
    // Completion is polled, so the measured time can include up to about one sleep after the
    // transfer has ended.
    auto s = content::DownSession::AsyncDown(out.string(), W().url, "");
    while (!s->IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (!s->downDone()) state.SkipWithError(s->errMsg().value_or("download failed").c_str());
  }
  engine::Settings::Remove("download.read_bytes");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

void BM_HttpDownLoad(benchmark::State& state) {
  if (!NeedNginx(state)) return;
  engine::Settings::Set("engine.data_path", (W().dir / "data").string());
  const fs::path out = W().dir / "frames.bin";
  engine::Engine e;
  for (auto _ : state) {
    state.PauseTiming();
    Remove(out);
    state.ResumeTiming();
    // The reference can become empty while frames run, so it is tested before each use. The last
    // loop runs frames until it is empty, so one download object is gone before the next iteration
    // makes another.
    engine::Ref<content::HttpDownLoad> d(content::HttpDownLoad::DownloadAndUnzip(out.string(), W().url, ""));
    // Frames as fast as the loop runs: the transfer moves on once per frame.
    while (d && !d->finish) e.RunFrame(0.016);
    if (!d || !d->downDone) state.SkipWithError("download failed");
    while (d) e.RunFrame(0.016);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}

void BM_UnzipTool(benchmark::State& state) {
  const fs::path out = W().dir / "unzip-out";
  for (auto _ : state) {
    state.PauseTiming();
    Remove(out);
    state.ResumeTiming();
    if (Spawn({"unzip", "-q", "-o", W().archive.string(), "-d", out.string()}) != 0)
      state.SkipWithError("unzip failed");
  }
  // Counts the archive's compressed size, as BM_ZipExtractor does, so the two throughputs compare
  // directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(W().archive)));
}

void BM_ZipExtractor(benchmark::State& state) {
  const fs::path out = W().dir / "extractor-out";
  for (auto _ : state) {
    state.PauseTiming();
    Remove(out);
    state.ResumeTiming();
    files::ZipExtractor(W().archive, out).Run();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(W().archive)));
}

// Real time is needed because the work is done partly in child processes, whose CPU time the
// benchmark's own thread does not show.
BENCHMARK(BM_CurlDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_DownSession)->Arg(16384)->Arg(131072)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_HttpDownLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_UnzipTool)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_ZipExtractor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
  // These must equal the full names the library builds from Arg, MinTime and UseRealTime above. A
  // name that matches no run has time 0, and its ratio row is silently left out.
  bench::AddRatio("BM_DownSession/16384/min_time:2.000/real_time", "BM_CurlDownload/min_time:2.000/real_time");
  bench::AddRatio("BM_DownSession/131072/min_time:2.000/real_time", "BM_CurlDownload/min_time:2.000/real_time");
  bench::AddRatio("BM_HttpDownLoad/min_time:2.000/real_time", "BM_CurlDownload/min_time:2.000/real_time");
  bench::AddRatio("BM_ZipExtractor/min_time:2.000/real_time", "BM_UnzipTool/min_time:2.000/real_time");
  return bench::RunWithRatios(argc, argv);
}
