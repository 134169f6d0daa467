// The readers of the on-disk formats described in FORMAT.md. They throw FormatError naming what is wrong;
// the catalog turns that into the failure of the operation that read the file.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/catalog/Assets.h"
#include "platform/catalog/Location.h"

namespace catalog {

// A content catalog file -> its locator; `id` names the file in messages and is the default locator id.
std::shared_ptr<ResourceLocator> ParseContentCatalog(const std::string& bytes, const std::string& id);
// A settings file -> the catalog paths it lists (placeholders not yet expanded).
std::vector<std::string> ParseSettings(const std::string& bytes, const std::string& id);
// A bundle file -> its "assets" object (name -> record).
nlohmann::json ParseBundle(const std::string& bytes, const std::string& id);
// The asset of a record, by the factory registered with the catalog for its type (a plain Asset for an
// unregistered type).
std::unique_ptr<Asset> MakeAsset(const std::string& name, const std::string& type, const nlohmann::json& record);

}  // namespace catalog
