// The UI toolkit's tests: a running engine (UI objects are engine resources, disposed of when it quits),
// package descriptions built as JSON, and a synchronous resource hook that serves the assets a test
// gives it and records every request.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/catalog/Assets.h"
#include "platform/engine/Log.h"
#include "platform/ui/Object.h"
#include "platform/ui/Package.h"
#include "tests/platform/ui/UiDescriptions.h"
#include "tests/platform/ui/UiObjects.h"
#include "tests/support/EngineFixture.h"

namespace ui_test {

using nlohmann::json;

struct Request {
  std::string name, extension, type;
  bool operator==(const Request&) const = default;
};

class UiTest : public testing_support::EngineFixture {
 protected:
  void TearDown() override {
    ui::Package::RemoveAllPackages();
    ui::CustomDestroy::sound = nullptr;
    ui::CustomDestroy::textures.clear();
    EngineFixture::TearDown();
  }

  // A text asset holding `text`, owned by the test.
  engine::Object* Text(const std::string& name, const std::string& text) {
    assets_.push_back(std::make_unique<catalog::TextAsset>(name, json{{"text", text}}));
    return assets_.back().get();
  }
  engine::Object* Plain(const std::string& name) {
    assets_.push_back(std::make_unique<catalog::Asset>(name, "Thing", json::object()));
    return assets_.back().get();
  }

  // Serves `served` by name with `method`; records each request.
  ui::LoadResource Hook() {
    return [this](const std::string& name, const std::string& ext, std::string_view type, ui::DestroyMethod& m) {
      requests.push_back({name, ext, std::string(type)});
      m = method;
      auto it = served.find(name);
      return it == served.end() ? nullptr : it->second;
    };
  }

  ui::PackagePtr AddByPath(const std::string& path, const json& desc) {
    served[path + "_desc"] = Text(path + "_desc", desc.dump());
    return ui::Package::AddPackage(path, Hook());
  }

  // A package from bytes whose hook only records: assets arrive when the test hands them over.
  ui::PackagePtr AddFromBytes(const json& desc, const std::string& prefix = "Bytes") {
    return ui::Package::AddPackage(desc.dump(), prefix,
                                   [this](const std::string& name, const std::string& ext, std::string_view type,
                                          const ui::PackageItemPtr& item) {
                                     requests.push_back({name, ext, std::string(type)});
                                     pending.push_back(item);
                                   });
  }

  std::map<std::string, engine::Object*> served;
  ui::DestroyMethod method = ui::DestroyMethod::Destroy;
  std::vector<Request> requests;
  std::vector<ui::PackageItemPtr> pending;
  engine::LogCapture log;

 private:
  std::vector<std::unique_ptr<engine::Object>> assets_;
};

}  // namespace ui_test
