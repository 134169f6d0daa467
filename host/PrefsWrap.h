// Scripts' access to the engine's stored preferences (platform/engine/Prefs.h): a persistent map from
// text keys to an integer, a float or a text. Each operation forwards to the engine's.
#pragma once

#include <string>

namespace host {

class PrefsWrap {
 public:
  static void SetInt(const std::string& key, int value);
  // The integer stored under `key`, else `defaultValue`.
  static int GetInt(const std::string& key, int defaultValue);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue);
  static void DeleteAll();
  static void DeleteKey(const std::string& key);
  static bool HasKey(const std::string& key);
  // Writes the preferences to storage now (a failure is logged by the engine).
  static void Save();
};

}  // namespace host
