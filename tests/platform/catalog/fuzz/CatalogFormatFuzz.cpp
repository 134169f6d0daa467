// Catalog, settings and bundle files as they may arrive (truncated, damaged, hostile): the readers either
// accept them or throw FormatError, and every record they accept makes an asset without crashing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/catalog/Format.h"
#include "tests/support/NoAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    catalog::ParseContentCatalog(bytes, "fuzz");
  } catch (const catalog::FormatError&) {
  }
  try {
    catalog::ParseSettings(bytes, "fuzz");
  } catch (const catalog::FormatError&) {
  }
  try {
    nlohmann::json assets = catalog::ParseBundle(bytes, "fuzz").assets;
    testing_support::NoAssets none;
    for (auto& [name, rec] : assets.items()) {
      try {
        catalog::MakeAsset(name, rec["type"].get<std::string>(), rec, none);
      } catch (const catalog::FormatError&) {
      }
    }
  } catch (const catalog::FormatError&) {
  }
  return 0;
}
