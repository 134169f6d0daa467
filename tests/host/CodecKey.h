// Sets the codec key setting to a test key for the fixture's lifetime.
#pragma once

#include <string>

#include "host/Utils.h"
#include "platform/engine/Settings.h"

namespace host_test {

inline constexpr const char* kTestKey = "zvtest01";

class ScopedCodecKey {
 public:
  explicit ScopedCodecKey(std::string key = kTestKey) { engine::Settings::Set(host::Utils::kKeySetting, std::move(key)); }
  ~ScopedCodecKey() { engine::Settings::Remove(host::Utils::kKeySetting); }
  ScopedCodecKey(const ScopedCodecKey&) = delete;
  ScopedCodecKey& operator=(const ScopedCodecKey&) = delete;
};

}  // namespace host_test
