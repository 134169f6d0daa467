// zvhost PACKAGE [--data DIR] [--settings FILE] [--frames N | --seconds S]
//
// Runs the library headless on an application package (a zip file or a folder holding "assets/sdata",
// "assets/config", "assets/data" and the version file "assets/ver.txt"): creates the engine, the scene
// object with the script service module and then the one with the script client, and runs frames at
// the "host.frame_rate" setting (default 30) until the frame or time limit, SIGINT or SIGTERM, then
// quits cleanly. The engine log (scripts' print included) goes to standard error.
//
// A signal, or a time limit that a frame overruns by a frame's time, raises the engine's quit signal:
// a running script is stopped with the error "interrupted" and a send waiting on a full send queue
// gives up, so the frame returns and the quit runs. A second signal ends the process at once, as the
// signal's default action does.
//
// Settings (codec key, limits, paths) come from FILE, or else from "settings.json" in the data folder
// when there is one; the command line's package and data folder win over the file's.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "bindings/Bindings.h"
#include "host/LuaModule.h"
#include "host/SettingsKeys.h"
#include "host/ZVLuaClient.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/QuitSignal.h"
#include "platform/engine/SettingsKeys.h"
#include "platform/script/Host.h"

namespace {

std::atomic<bool> g_signalled{false};  // lock-free, so the handler may set it

void OnSignal(int) {
  // The next SIGINT or SIGTERM takes its default action: the process ends at once.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  g_signalled.store(true);
  engine::QuitSignal::Raise();
}

// Raises the quit signal once `at` has passed, unless ended first: a frame held up past the time
// limit (a script that never yields, a send into a server that reads nothing) is stopped too.
class Deadline {
 public:
  explicit Deadline(std::chrono::steady_clock::time_point at)
      : thread_([this, at] {
          std::unique_lock lock(mu_);
          if (!cv_.wait_until(lock, at, [this] { return ended_; })) engine::QuitSignal::Raise();
        }) {}
  ~Deadline() {
    {
      std::lock_guard lock(mu_);
      ended_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mu_;  // guards ended_
  std::condition_variable cv_;
  bool ended_ = false;
  std::thread thread_;
};

int Usage() {
  std::fprintf(stderr,
               "usage: zvhost PACKAGE [--data DIR] [--settings FILE] [--frames N | --seconds S]\n"
               "  PACKAGE     application package: a zip file or a folder with assets/...\n"
               "  --data      writable data folder (default: ./data)\n"
               "  --settings  settings file (default: DIR/settings.json when there is one)\n"
               "  --frames    stop after N frames\n"
               "  --seconds   stop after S seconds\n");
  return 2;
}

struct Options {
  std::string package;
  std::string data = "data";
  std::string settings;
  std::optional<long long> frames;
  std::optional<double> seconds;
};

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--data") {
      const char* v = value();
      if (!v) return false;
      o.data = v;
    } else if (a == "--settings") {
      const char* v = value();
      if (!v) return false;
      o.settings = v;
    } else if (a == "--frames") {
      const char* v = value();
      char* end = nullptr;
      if (!v) return false;
      long long n = std::strtoll(v, &end, 10);
      if (*end || n < 0) return false;
      o.frames = n;
    } else if (a == "--seconds") {
      const char* v = value();
      char* end = nullptr;
      if (!v) return false;
      double s = std::strtod(v, &end);
      if (*end || !(s >= 0)) return false;
      o.seconds = s;
    } else if (!a.empty() && a[0] == '-') {
      return false;
    } else if (o.package.empty()) {
      o.package = a;
    } else {
      return false;
    }
  }
  return !o.package.empty() && !(o.frames && o.seconds);
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!Parse(argc, argv, opt)) return Usage();

  int sink = engine::Log::AddSink([](const engine::LogEntry& e) {
    std::fprintf(stderr, "[%s] %s\n", engine::LogLevelName(e.level), e.text.c_str());
    std::fflush(stderr);
  });

  try {
    namespace fs = std::filesystem;
    std::string settings = opt.settings;
    std::error_code ec;
    if (settings.empty() && fs::is_regular_file(fs::path(opt.data) / "settings.json", ec))
      settings = (fs::path(opt.data) / "settings.json").string();
    if (!settings.empty()) engine::Settings::LoadFile(settings);
    engine::Settings::Set(engine::keys::kPackagePath.name, opt.package);
    engine::Settings::Set(engine::keys::kDataPath.name, opt.data);
    if (!fs::exists(opt.package, ec)) throw std::runtime_error("no application package at " + opt.package);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zvhost: %s\n", e.what());
    engine::Log::RemoveSink(sink);
    return 1;
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  script::SetRegistrations(&bindings::RegisterAll);

  const long long rate = engine::Settings::Get(host::keys::kFrameRate);
  const auto tick = std::chrono::nanoseconds(1000000000LL / rate);
  {
    auto eng = std::make_unique<engine::Engine>();
    engine::GameObject::Create("LuaModule")->AddComponent<host::LuaModule>();
    engine::GameObject::Create("ZVLuaClient")->AddComponent<host::ZVLuaClient>();

    const auto start = std::chrono::steady_clock::now();
    {
      std::optional<Deadline> deadline;
      if (opt.seconds)
        deadline.emplace(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(*opt.seconds)) + tick);
      auto next = start;
      for (long long frame = 0; !engine::QuitSignal::Pending() && eng->isRunning(); ++frame) {
        if (opt.frames && frame >= *opt.frames) break;
        if (opt.seconds && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= *opt.seconds)
          break;
        eng->RunFrame();
        next += tick;
        std::this_thread::sleep_until(next);
      }
    }
    if (g_signalled) engine::Log::Info("zvhost: stopping on a signal");
    eng->Quit();
  }
  engine::Log::RemoveSink(sink);
  return 0;
}
