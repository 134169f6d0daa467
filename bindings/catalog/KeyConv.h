// Catalog keys from scripts: a key may be any script value. Strings are text keys; every other value is
// a key that locates nothing, named by its printed form in messages (nil: "").
#pragma once

#include "platform/catalog/Location.h"
#include "platform/script/Convert.h"

namespace script {

template <>
struct IsValueType<catalog::Key> : std::true_type {};

template <>
struct Conv<catalog::Key> {
  static bool Is(lua_State*, int, Runtime*) { return true; }
  static catalog::Key Get(lua_State* L, int i, const MemberInfo*) {
    switch (lua_type(L, i)) {
      case LUA_TSTRING: {
        size_t n = 0;
        const char* s = lua_tolstring(L, i, &n);
        return catalog::Key::Text(std::string(s, n));
      }
      case LUA_TNIL:
      case LUA_TNONE:
        return catalog::Key::None();
      case LUA_TNUMBER: {
        lua_pushvalue(L, i);
        std::string text = lua_tostring(L, -1);
        lua_pop(L, 1);
        return catalog::Key{false, text};
      }
      case LUA_TBOOLEAN:
        return catalog::Key{false, lua_toboolean(L, i) ? "true" : "false"};
      default:
        return catalog::Key{false, luaL_typename(L, i)};
    }
  }
};

}  // namespace script
