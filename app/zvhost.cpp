// zvhost PACKAGE [--data DIR] [--settings FILE] [--frames N | --seconds S]
//
// Runs the library headless on an application package (a zip file or a folder holding "assets/sdata",
// "assets/config", "assets/data" and the version file "assets/ver.txt"): creates the engine, the scene
// object with the script service module and then the one with the script client, and runs frames at
// the "host.frame_rate" setting (default 30) until the frame or time limit, SIGINT or SIGTERM, then
// quits cleanly. The engine log (scripts' print included) goes to standard error.
//
// Settings (codec key, limits, paths) come from FILE, or else from "settings.json" in the data folder
// when there is one; the command line's package and data folder win over the file's.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "bindings/Bindings.h"
#include "host/LuaModule.h"
#include "host/ZVLuaClient.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/script/Host.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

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
    engine::Settings::Set("engine.package_path", opt.package);
    engine::Settings::Set("engine.data_path", opt.data);
    if (!fs::exists(opt.package, ec)) throw std::runtime_error("no application package at " + opt.package);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zvhost: %s\n", e.what());
    engine::Log::RemoveSink(sink);
    return 1;
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  script::SetRegistrations(&bindings::RegisterAll);

  const long long rate = std::max<long long>(1, engine::Settings::GetInt("host.frame_rate", 30));
  const auto tick = std::chrono::nanoseconds(1000000000LL / rate);
  {
    auto eng = std::make_unique<engine::Engine>();
    engine::GameObject::Create("LuaModule")->AddComponent<host::LuaModule>();
    engine::GameObject::Create("ZVLuaClient")->AddComponent<host::ZVLuaClient>();

    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    for (long long frame = 0; !g_stop && eng->isRunning(); ++frame) {
      if (opt.frames && frame >= *opt.frames) break;
      if (opt.seconds && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= *opt.seconds)
        break;
      eng->RunFrame();
      next += tick;
      std::this_thread::sleep_until(next);
    }
    if (g_stop) engine::Log::Info("zvhost: stopping on a signal");
    eng->Quit();
  }
  engine::Log::RemoveSink(sink);
  return 0;
}
