/*
 * Passes script preference calls straight to the engine's store, holding no cache or state, so
 * scripts and engine code work on the same values.
 */
#include "host/PrefsWrap.h"

#include "platform/engine/Prefs.h"

namespace host {

using engine::Prefs;

void PrefsWrap::SetInt(const std::string& key, int value) { Prefs::SetInt(key, value); }
// The default is handed down rather than applied here, so the engine alone decides when it is
// used; the string and float getters do the same.
int PrefsWrap::GetInt(const std::string& key, int defaultValue) { return Prefs::GetInt(key, defaultValue); }
void PrefsWrap::SetString(const std::string& key, const std::string& value) { Prefs::SetString(key, value); }
std::string PrefsWrap::GetString(const std::string& key, const std::string& defaultValue) {
  return Prefs::GetString(key, defaultValue);
}
void PrefsWrap::SetFloat(const std::string& key, float value) { Prefs::SetFloat(key, value); }
float PrefsWrap::GetFloat(const std::string& key, float defaultValue) { return Prefs::GetFloat(key, defaultValue); }
void PrefsWrap::DeleteAll() { Prefs::DeleteAll(); }
void PrefsWrap::DeleteKey(const std::string& key) { Prefs::DeleteKey(key); }
bool PrefsWrap::HasKey(const std::string& key) { return Prefs::HasKey(key); }
void PrefsWrap::Save() { Prefs::Save(); }

}  // namespace host
