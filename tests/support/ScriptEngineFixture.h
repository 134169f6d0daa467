// A script state with every registration over a running engine (a data folder of its own and a
// hand-driven clock), for tests of script surfaces that need frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "bindings/Bindings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Settings.h"
#include "tests/support/ScriptFixture.h"
#include "tests/support/TempDir.h"

namespace testing_support {

class ScriptEngineTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    engine::Settings::Set("engine.data_path", dir.str() + "/data");
    engine = std::make_unique<engine::Engine>([this] { return now; });
    bindings::RegisterAll(state);
  }
  void TearDown() override {
    engine.reset();
    ScriptTest::TearDown();
  }
  // n frames of `dt` seconds of both frame time and real time.
  void Frames(int n, double dt = 0.25) {
    for (int i = 0; i < n; ++i) {
      now += dt;
      engine->RunFrame(dt);
    }
  }

  TempDir dir;
  double now = 10;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace testing_support
