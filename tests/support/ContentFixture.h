// A running engine with its own data and package folders, short transfer time-outs, and the content
// statics reset before and after each test; with a script state holding every registration, for the
// script surface.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <thread>

#include "bindings/Bindings.h"
#include "content/Loom.h"
#include "content/ZVAssetCatalog.h"
#include "platform/catalog/Catalog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Settings.h"
#include "platform/script/State.h"
#include "tests/support/ScriptFixture.h"
#include "tests/support/TempDir.h"

namespace testing_support {

inline void ResetContentStatics() {
  catalog::Catalog::Reset();
  content::Loom::Reset();
  using content::ZVAssetCatalog;
  ZVAssetCatalog::s_Initialized = false;
  ZVAssetCatalog::remoteDataPath.clear();
  ZVAssetCatalog::remoteDataArgs.clear();
  ZVAssetCatalog::remoteKey = "remotedata";
  ZVAssetCatalog::locationMap.reset();
  ZVAssetCatalog::m_dataFileList.reset();
}

inline std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng() & 0xff);
  return s;
}

class ContentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Settings::Set("engine.data_path", (dir / "data").string());
    engine::Settings::Set("engine.package_path", (dir / "package").string());
    engine::Settings::Set("download.read_timeout_ms", int64_t{2000});
    ResetContentStatics();
    engine_ = std::make_unique<engine::Engine>();
  }
  void TearDown() override {
    engine_.reset();
    ResetContentStatics();
    for (const char* k : {"engine.data_path", "engine.package_path", "download.read_timeout_ms"})
      engine::Settings::Remove(k);
  }

  // One frame of `dt` seconds of game time.
  void Frame(double dt = 0.02) { engine_->RunFrame(dt); }
  // Runs frames until `done` holds or `seconds` of real time pass; false on the time-out.
  template <class F>
  bool FramesUntil(F done, double seconds = 30, double dt = 0.02) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frame(dt);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  TempDir dir;
  std::unique_ptr<engine::Engine> engine_;
};

// The fixture with a script state holding every registration, and the stack-height check at tear-down.
class ScriptedContentFixture : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    state = std::make_unique<script::State>();
    bindings::RegisterAll(*state);
    top_ = StackHeight(*state);
  }
  void TearDown() override {
    ExpectStackHeight(*state, top_);
    state.reset();
    ContentFixture::TearDown();
  }

  // "" on success, else the error text up to the traceback.
  std::string Run(const std::string& code) { return WithoutTraceback(RunScript(*state, code)); }
  std::string Eval(const std::string& expr) { return EvalScript(*state, expr); }
  using EvalCase = testing_support::EvalCase;
  void ExpectEvals(std::span<const EvalCase> cases) { testing_support::ExpectEvals(*state, cases); }
  void ExpectEvals(std::initializer_list<EvalCase> cases) { ExpectEvals({cases.begin(), cases.size()}); }

  std::unique_ptr<script::State> state;

 private:
  int top_ = 0;
};

}  // namespace testing_support
