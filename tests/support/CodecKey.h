// Sets the codec key setting to a test key for the fixture's lifetime.
#pragma once

#include <string>

#include "files/CodecText.h"
#include "files/SettingsKeys.h"

namespace testing_support {

inline constexpr const char* kTestCodecKey = "zvtest01";

class ScopedCodecKey {
 public:
  explicit ScopedCodecKey(std::string key = kTestCodecKey) {
    engine::Settings::Set(files::keys::kCodecKey.name, std::move(key));
  }
  ~ScopedCodecKey() { engine::Settings::Remove(files::keys::kCodecKey.name); }
  ScopedCodecKey(const ScopedCodecKey&) = delete;
  ScopedCodecKey& operator=(const ScopedCodecKey&) = delete;
};

}  // namespace testing_support
