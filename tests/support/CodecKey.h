// Sets the codec key setting to a test key for the fixture's lifetime.
#pragma once

#include <string>

#include "files/CodecText.h"
#include "platform/engine/Settings.h"

namespace testing_support {

inline constexpr const char* kTestCodecKey = "zvtest01";

class ScopedCodecKey {
 public:
  explicit ScopedCodecKey(std::string key = kTestCodecKey) {
    engine::Settings::Set(files::CodecText::kKeySetting, std::move(key));
  }
  ~ScopedCodecKey() { engine::Settings::Remove(files::CodecText::kKeySetting); }
  ScopedCodecKey(const ScopedCodecKey&) = delete;
  ScopedCodecKey& operator=(const ScopedCodecKey&) = delete;
};

}  // namespace testing_support
