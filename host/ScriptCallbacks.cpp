/*
 * Turns loose script values into typed handles, mapping nil to an empty handle and throwing on a
 * wrong kind, so mistakes surface at binding time.
 */
#include "host/ScriptCallbacks.h"

namespace host {

script::Table CallbackTable(const script::Ref& lua) {
  if (lua.IsNil()) return {};
  if (!lua.IsTable())
    throw InvalidCastError(std::string("invalid cast: a script table (or nil) was expected, got ") + lua.TypeName());
  return script::Table(lua);
}

script::Function CallbackOf(const script::Table& table, const char* key) {
  // Without a table, each key ReadCallbacks asks for comes back empty.
  if (!table) return {};
  script::Ref v = table.Get(key);
  if (v.IsNil()) return {};
  if (!v.IsFunction())
    throw InvalidCastError(std::string("invalid cast: \"") + key + "\" of the script table holds a " + v.TypeName() +
                           ", not a function");
  return script::Function(v);
}

}  // namespace host
