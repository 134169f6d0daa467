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
    StackValue v(L, i);
    switch (v.Kind()) {
      case ValueKind::String:
        return catalog::Key::Text(std::string(v.String()));
      case ValueKind::Nil:
        return catalog::Key::None();
      case ValueKind::Number:
        return catalog::Key{false, v.NumberText()};
      case ValueKind::Boolean:
        return catalog::Key{false, v.Boolean() ? "true" : "false"};
      default:
        return catalog::Key{false, v.TypeName()};
    }
  }
};

}  // namespace script
