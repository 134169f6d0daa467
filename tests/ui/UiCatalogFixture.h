// UI packages in an asset catalog laid out in the application package folder: a bundle whose loads
// complete at once and one whose loads complete `kSlowFrames` frames late, and the script state of every
// registration. The UI toolkit's and GuiExtend's statics start and end empty.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "content/ZVAssetCatalog.h"
#include "platform/catalog/Catalog.h"
#include "platform/ui/Package.h"
#include "tests/platform/ui/UiDescriptions.h"
#include "tests/support/ContentFixture.h"
#include "ui/GuiExtend.h"

namespace ui_test {

using nlohmann::json;

inline constexpr int kSlowFrames = 5;

inline json Dep(std::string name) { return {{"id", name + "-id"}, {"name", name}}; }
// An atlas, an image of it, a sound and a component showing the image.
inline json Items(const std::string& component) {
  return json::array({{{"id", "a0"}, {"name", "atlas0"}, {"kind", "atlas"}, {"file", "atlas0.png"}},
                      {{"id", "i0"}, {"name", "star"}, {"kind", "image"}, {"atlas", "a0"}},
                      {{"id", "s0"}, {"name", "click"}, {"kind", "sound"}, {"file", "click.wav"}},
                      {{"id", "c0"}, {"name", component}, {"kind", "component"}, {"width", 200}, {"height", 100},
                       {"children", {{{"type", "image"}, {"name", "icon"}, {"src", "i0"}}}}}});
}

class UiCatalogTest : public testing_support::ScriptedContentFixture {
 protected:
  void SetUp() override {
    ScriptedContentFixture::SetUp();
    Reset();
  }
  void TearDown() override {
    Reset();
    ScriptedContentFixture::TearDown();
  }

  static void Reset() {
    ui::Package::RemoveAllPackages();
    ui::CustomDestroy::sound = nullptr;
    ui::CustomDestroy::textures.clear();
    GuiExtend::SetUiAddrPrefix("ui/");
  }

  static json Texture() { return {{"type", "Texture2D"}, {"width", 2}, {"height", 2}}; }
  static json Sound() { return {{"type", "AudioClip"}, {"frequency", 8000}, {"channels", 1}, {"samples", 8}}; }
  static json Text(const json& desc) { return {{"type", "TextAsset"}, {"text", desc.dump()}}; }

  // Writes the catalog: `fast` and `slow` map addresses to asset records; then initialises the catalog.
  void MakeCatalog(const json& fast, const json& slow = json::object()) {
    json assets = json::array(), fastBundle = json::object(), slowBundle = json::object();
    auto add = [&](const json& records, const char* bundle, json& into) {
      for (auto& [address, record] : records.items()) {
        assets.push_back({{"address", address}, {"type", record["type"]}, {"bundle", bundle}, {"name", address}});
        into[address] = record;
      }
    };
    add(fast, "fast.bundle", fastBundle);
    add(slow, "slow.bundle", slowBundle);
    const json catalogFile = {{"format", "zvcatalog"}, {"version", 1},
                              {"bundles", {{{"name", "fast.bundle"}, {"internalId", "{RuntimePath}/fast.bundle"}},
                                           {{"name", "slow.bundle"}, {"internalId", "{RuntimePath}/slow.bundle"}}}},
                              {"assets", assets}};
    const auto root = dir / "package/assets/data/android";
    testing_support::WriteFile(root / "settings.json",
                               json{{"format", "zvcatalog-settings"}, {"version", 1},
                                    {"catalogs", {"{RuntimePath}/catalog.bundle"}}}
                                   .dump());
    testing_support::WriteFile(root / "catalog.bundle", catalogFile.dump());
    testing_support::WriteFile(root / "fast.bundle",
                               json{{"format", "zvbundle"}, {"version", 1}, {"assets", fastBundle}}.dump());
    testing_support::WriteFile(
        root / "slow.bundle",
        json{{"format", "zvbundle"}, {"version", 1}, {"delayFrames", slowFrames}, {"assets", slowBundle}}.dump());
    content::ZVAssetCatalog::Init();
    ASSERT_TRUE(content::ZVAssetCatalog::Ready());
  }

  template <class T>
  void SetGlobal(const char* name, T* obj) {
    state->SetGlobal(name, script::RefTo(state->Globals(), obj));
  }

  int slowFrames = kSlowFrames;
  engine::LogCapture log;
};

}  // namespace ui_test
