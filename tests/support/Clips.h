// Sound clips of a given length, made without a catalog (a test owns them).
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/catalog/Assets.h"

namespace testing_support {

// 1000 samples a second, so lengths in milliseconds are exact.
inline std::unique_ptr<catalog::AudioClip> MakeClip(const std::string& name, double seconds) {
  return std::make_unique<catalog::AudioClip>(
      name, nlohmann::json{{"frequency", 1000}, {"channels", 1}, {"samples", static_cast<int64_t>(seconds * 1000)}});
}

}  // namespace testing_support
