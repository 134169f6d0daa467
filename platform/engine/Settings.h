// Process-wide settings: keys, limits and paths that must not be constants in code. Values come from a
// JSON settings file (an object of key -> string, number or boolean) or are set by the host program and
// tests; every reader passes its own default. Thread-safe.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Settings {
 public:
  // Merges the file's keys over the current ones; throws std::runtime_error naming the file when it
  // cannot be read or is not a JSON object.
  static void LoadFile(const std::filesystem::path& file);

  static void Set(std::string_view key, std::string value);
  static void Set(std::string_view key, int64_t value);
  static void Remove(std::string_view key);
  static void Clear();

  static std::optional<std::string> Find(std::string_view key);
  static std::string GetString(std::string_view key, std::string_view fallback);
  // A value that is not a whole number in range gives the fallback.
  static int64_t GetInt(std::string_view key, int64_t fallback);
};

}  // namespace engine
