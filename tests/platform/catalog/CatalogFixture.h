// A running engine over a data folder of its own, and a catalog that starts and ends empty.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/catalog/Catalog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Settings.h"
#include "tests/support/TempDir.h"

namespace catalog_test {

// A bundle file holding `assets`, completing its loads `delay` frames late.
inline nlohmann::json Bundle(nlohmann::json assets, int delay = 0) {
  nlohmann::json b = {{"format", "zvbundle"}, {"version", 1}, {"assets", std::move(assets)}};
  if (delay) b["delayFrames"] = delay;
  return b;
}

class CatalogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Settings::Set("engine.data_path", (dir / "data").string());
    engine::Settings::Set("engine.package_path", (dir / "package").string());
    catalog::Catalog::Reset();
    engine_ = std::make_unique<engine::Engine>();
  }
  void TearDown() override {
    engine_.reset();
    catalog::Catalog::Reset();
    engine::Settings::Remove("engine.data_path");
    engine::Settings::Remove("engine.package_path");
  }

  testing_support::TempDir dir;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace catalog_test
