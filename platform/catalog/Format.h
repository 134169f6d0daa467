// The readers of the on-disk formats described in FORMAT.md. They throw FormatError naming what is wrong;
// the catalog turns that into the failure of the operation that read the file.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/catalog/Assets.h"
#include "platform/catalog/Location.h"
#include "platform/catalog/Operation.h"
#include "platform/engine/Fields.h"

namespace catalog {

// A content catalog file -> its locator; `id` names the file in messages and is the default locator id.
std::shared_ptr<ResourceLocator> ParseContentCatalog(const std::string& bytes, const std::string& id);
// A settings file -> the catalog paths it lists (placeholders not yet expanded).
std::vector<std::string> ParseSettings(const std::string& bytes, const std::string& id);
struct BundleFile {
  nlohmann::json assets;  // name -> record
  int delayFrames = 0;    // frames by which its loads complete late (FORMAT.md)
};
inline constexpr int kMaxDelayFrames = 10000;
BundleFile ParseBundle(const std::string& bytes, const std::string& id);
// The asset of a record, by the factory registered with the catalog for its type (a plain Asset for an
// unregistered type).
std::unique_ptr<engine::Object> MakeAsset(const std::string& name, const std::string& type,
                                          const nlohmann::json& record, engine::FieldContext& ctx);

// Loads the asset at `address` now and returns the handle that holds it: it must be on the device
// (local content) and load. Throws engine::FieldError saying why not.
Handle LoadNamedAsset(std::string_view address);

// Members of asset records; `where` names the record in the FormatError they throw.
// An integer member within [min, max]; the default max keeps it within an int, so that the callers' casts
// never wrap a huge value into a small one.
int64_t RecordInt(const nlohmann::json& rec, const char* name, const std::string& where, int64_t min,
                  int64_t max = std::numeric_limits<int>::max());
// The Base64 bytes of member `name` (engine::Base64Decode); "" when it is not there.
std::string RecordPayload(const nlohmann::json& rec, const char* name, const std::string& where);

}  // namespace catalog
