#include "bindings/Bindings.h"
#include "host/PrefsWrap.h"
#include "platform/script/Binding.h"

namespace bindings {

using host::PrefsWrap;

namespace {
int getInt(const std::string& key) { return PrefsWrap::GetInt(key, 0); }
std::string getString(const std::string& key) { return PrefsWrap::GetString(key, ""); }
float getFloat(const std::string& key) { return PrefsWrap::GetFloat(key, 0); }
}  // namespace

void RegisterPrefsWrap(script::State& s) {
  script::Library<PrefsWrap>(s, "", "PrefsWrap")
      .Func<&PrefsWrap::SetInt>("SetInt")
      .Func<&getInt, &PrefsWrap::GetInt>("GetInt")
      .Func<&PrefsWrap::SetString>("SetString")
      .Func<&getString, &PrefsWrap::GetString>("GetString")
      .Func<&PrefsWrap::SetFloat>("SetFloat")
      .Func<&getFloat, &PrefsWrap::GetFloat>("GetFloat")
      .Func<&PrefsWrap::DeleteAll>("DeleteAll")
      .Func<&PrefsWrap::DeleteKey>("DeleteKey")
      .Func<&PrefsWrap::HasKey>("HasKey")
      .Func<&PrefsWrap::Save>("Save");
}

}  // namespace bindings
