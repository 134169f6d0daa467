// Stored preferences: a persistent map from text keys to a 32-bit integer, a float or a text (any bytes).
//
// The running engine loads them from the file named by the setting keys::kPrefsFile in the data folder
// when it starts, and saves them when the application pauses or quits and
// on Save(). A save writes a temporary file beside it and renames it over the old one, so a failed or
// interrupted save leaves the previous file whole. Without a running engine they live in memory only.
// Thread-safe.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
 public:
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  // The stored value when the key holds one of that kind, else the default.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes the preferences now; false (with an error line, the old file kept) when that fails or when no
  // file is attached.
  static bool Save();

  // Engine start and end: replaces the values with the file's (none when it does not exist; a damaged
  // file keeps the entries before the damage, with a warning), and later forgets file and values.
  static void Load(const std::filesystem::path& file);
  static void Unload();
};

}  // namespace engine
