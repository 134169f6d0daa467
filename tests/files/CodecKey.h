// Sets the codec key setting to a test key for the fixture's lifetime.
#pragma once

#include <string>

#include "files/CodecText.h"
#include "platform/engine/Settings.h"

namespace files_test {

inline constexpr const char* kTestKey = "zvtest01";

class ScopedCodecKey {
 public:
  explicit ScopedCodecKey(std::string key = kTestKey) { engine::Settings::Set(files::CodecText::kKeySetting, std::move(key)); }
  ~ScopedCodecKey() { engine::Settings::Remove(files::CodecText::kKeySetting); }
  ScopedCodecKey(const ScopedCodecKey&) = delete;
  ScopedCodecKey& operator=(const ScopedCodecKey&) = delete;
};

}  // namespace files_test
