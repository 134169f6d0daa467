#include "host/ScriptCallbacks.h"

namespace host {

namespace {
const char* KindName(const script::Ref& v) {
  lua_State* L = v.L();
  return L ? lua_typename(L, v.Type()) : "nil";
}
}  // namespace

script::Table CallbackTable(const script::Ref& lua) {
  if (lua.IsNil()) return {};
  if (lua.Type() != LUA_TTABLE)
    throw InvalidCastError(std::string("invalid cast: a script table (or nil) was expected, got ") + KindName(lua));
  return script::Table(lua);
}

script::Function CallbackOf(const script::Table& table, const char* key) {
  if (!table) return {};
  script::Ref v = table.Get(key);
  if (v.IsNil()) return {};
  if (v.Type() != LUA_TFUNCTION)
    throw InvalidCastError(std::string("invalid cast: \"") + key + "\" of the script table holds a " + KindName(v) +
                           ", not a function");
  return script::Function(v);
}

}  // namespace host
