// The asset catalog and the web request read the application package through one reader: an entry name
// with a '%' in it (and a package path with one) names the same entry for both, and neither decodes it.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/catalog/Catalog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Settings.h"
#include "platform/engine/WebRequest.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipFixture.h"

namespace {

using catalog::Catalog;
using catalog::Handle;
using catalog::OperationStatus;
using nlohmann::json;
using testing_support::WriteFile;

// The bytes come out the same for the same text, so the test can compare a web reply with a second
// call. The one asset is named "t", the name the catalog records below ask for.
std::string TextBundle(const std::string& text) {
  return json{{"format", "zvbundle"}, {"version", 1}, {"assets", {{"t", {{"type", "TextAsset"}, {"text", text}}}}}}
      .dump();
}

// What the web request reads at `uri`: the bytes, or nullopt when it failed.
std::optional<std::string> WebRead(const std::string& uri) {
  auto r = engine::WebRequest::Get(uri);
  r->Send();
  // The wait is bounded, so a request that never completes fails the test at the check after the
  // loop rather than hanging it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!r->isDone() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(r->isDone()) << uri;
  // A failed request is an ordinary answer here, since two of the cases expect one; only a request
  // that never finished is reported as an error.
  if (r->result() != engine::WebRequest::Result::Success) return std::nullopt;
  return r->text();
}

TEST(PackageEntryTest, CatalogAndWebRequestReadTheSameEntry) {
  testing_support::TempDir dir;
  engine::Settings::Set("engine.data_path", (dir / "data").string());
  Catalog::Reset();
  auto engine = std::make_unique<engine::Engine>();

  // Decoding "%41" would give "appA.zip", which is never created, so a reader that decodes the
  // package path fails the cases that expect text.
  const std::string package = (dir / "app%41.zip").string();
  testing_support::MakeZip(package, {{"assets/100%.bundle", TextBundle("lone")},
                                      {"assets/a%20b.bundle", TextBundle("escaped")},
                                      {"assets/c d.bundle", TextBundle("spaced")}});
  // Two cases name entries that are not stored: "a b" is what decoding "a%20b" gives, and "c%20d"
  // is the escaped form of "c d". A reader that decoded names would fail the first two ways round:
  // it would miss "a%20b" and find "c d" under "c%20d".
  const struct {
    const char* name;
    const char* entry;
    const char* text;  // nullptr: neither reads it
  } cases[] = {
      {"a lone percent sign", "assets/100%.bundle", "lone"},
      {"an escape that is part of the name", "assets/a%20b.bundle", "escaped"},
      {"the decoded form is another name", "assets/a b.bundle", nullptr},
      {"an escape is not decoded", "assets/c%20d.bundle", nullptr},
      {"a space as stored", "assets/c d.bundle", "spaced"},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The entry name goes in raw; escaping it here would change which entry is asked for.
    const std::string uri = "jar:file://" + package + "!/" + c.entry;

    const std::optional<std::string> web = WebRead(uri);
    EXPECT_EQ(web.has_value(), c.text != nullptr) << "web request";
    if (web && c.text) {
      EXPECT_EQ(*web, TextBundle(c.text));
    }

    // Each case gets its own key (k0, k1, ...) for address, bundle and catalog file, so it cannot
    // be answered by an asset that an earlier case loaded.
    const std::string key = "k" + std::to_string(i++);
    const json cat = {
        {"format", "zvcatalog"},
        {"version", 1},
        {"bundles", {{{"name", key + ".bundle"}, {"internalId", uri}}}},
        {"assets", {{{"address", key}, {"type", "TextAsset"}, {"bundle", key + ".bundle"}, {"name", "t"}}}}};
    WriteFile(dir / (key + ".catalog"), cat.dump());
    // The catalog itself must load in every case, even when its bundle entry does not exist; the
    // missing entry shows only when the asset is loaded.
    ASSERT_EQ(Catalog::LoadContentCatalogAsync((dir / (key + ".catalog")).string())->Status(),
              OperationStatus::Succeeded);
    Handle h = Catalog::LoadAssetAsync(catalog::Key::Text(key));
    ASSERT_TRUE(h->IsDone());
    EXPECT_EQ(h->Status() == OperationStatus::Succeeded, c.text != nullptr) << "catalog: " << h->OperationException();
    if (c.text && h->Status() == OperationStatus::Succeeded) {
      EXPECT_EQ(dynamic_cast<catalog::TextAsset*>(h->Result())->text(), c.text);
    }
  }

  // Teardown mirrors the set-up: engine, catalog, then the setting, so none of them reaches the
  // next test.
  engine.reset();
  Catalog::Reset();
  engine::Settings::Remove("engine.data_path");
}

}  // namespace
