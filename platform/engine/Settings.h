// Process-wide settings: keys, limits and paths that must not be constants in code. Values come from a
// JSON settings file (an object of key -> string, number or boolean) or are set by the host program and
// tests. Thread-safe.
//
// Each folder that reads settings declares its keys in its own register, SettingsKeys.h beside its code
// (for example platform/engine/SettingsKeys.h): one constant per key, namespace `<folder's>::keys`,
// holding the stored name, the default and the bounds, with a comment on what the key means. Code reads
// a key only through its constant (Settings::Get, or Find for a secret), never by a literal name.
// Names are "<prefix>.<snake_case>" (the prefix names the layer). They are stored in users' settings
// files, so a key that is renamed keeps its earlier name as `former`, read when the new one is not stored
// (the net.* keys were camelCase once). The codec key keeps its bare name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A whole-number setting: a value that is not a whole number gives `fallback`, one outside [min, max]
// is clamped to it.
struct IntSetting {
  std::string_view name;
  int64_t fallback;
  int64_t min = std::numeric_limits<int64_t>::min();
  int64_t max = std::numeric_limits<int64_t>::max();
  std::string_view former = {};
};

// A text setting: any stored value is taken as it is, `fallback` when there is none.
struct TextSetting {
  std::string_view name;
  std::string_view fallback;
  std::string_view former = {};
};

// A setting with no default in code, such as a key; its value never goes into a log or a message.
struct SecretSetting {
  std::string_view name;
  std::string_view former = {};
};

class Settings {
 public:
  // Merges the file's keys over the current ones; throws std::runtime_error naming the file when it
  // cannot be read or is not a JSON object.
  static void LoadFile(const std::filesystem::path& file);

  static void Set(std::string_view key, std::string value);
  static void Set(std::string_view key, int64_t value);
  static void Remove(std::string_view key);
  static void Clear();

  // Reads go through a register's constant, so that every key's name and default stand in one place.
  static int64_t Get(const IntSetting& setting);
  static std::string Get(const TextSetting& setting);
  static std::optional<std::string> Find(const SecretSetting& setting) { return Find(setting.name, setting.former); }

 private:
  static std::optional<std::string> Find(std::string_view key);
  // The value stored under `key`, else under `former` (when not empty).
  static std::optional<std::string> Find(std::string_view key, std::string_view former);
};

}  // namespace engine
