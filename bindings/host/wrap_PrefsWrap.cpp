#include "bindings/Bindings.h"
#include "host/PrefsWrap.h"
#include "platform/script/Binding.h"

namespace bindings {

using host::PrefsWrap;

void RegisterPrefsWrap(script::State& s) {
  script::Library<PrefsWrap>(s, "", "PrefsWrap")
      .Func<&PrefsWrap::SetInt>("SetInt")
      .Func<script::Defaults<&PrefsWrap::GetInt, 0>>("GetInt")
      .Func<&PrefsWrap::SetString>("SetString")
      .Func<script::Defaults<&PrefsWrap::GetString, script::Literal("")>>("GetString")
      .Func<&PrefsWrap::SetFloat>("SetFloat")
      .Func<script::Defaults<&PrefsWrap::GetFloat, 0>>("GetFloat")
      .Func<&PrefsWrap::DeleteAll>("DeleteAll")
      .Func<&PrefsWrap::DeleteKey>("DeleteKey")
      .Func<&PrefsWrap::HasKey>("HasKey")
      .Func<&PrefsWrap::Save>("Save");
}

}  // namespace bindings
