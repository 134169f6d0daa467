// A view of one script value on the stack, for host code that takes any value (catalog keys, the
// properties of an analytics event) without touching the stack itself.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/script/Lua.h"
#include "platform/script/Runtime.h"

namespace script {

enum class ValueKind { Nil, Boolean, Number, String, Int64, UInt64, Other };

// Reading never converts the value in its slot (so the keys of a table walk stay valid). A view is
// valid only while its value stays where it is: during the call that handed it out.
class StackValue {
 public:
  // rt tells LuaJIT's 64-bit integers apart; without one it is looked up when needed.
  StackValue(lua_State* L, int idx, Runtime* rt = nullptr)
      : L_(L), idx_(idx < 0 && idx > LUA_REGISTRYINDEX ? lua_gettop(L) + idx + 1 : idx), rt_(rt) {}

  ValueKind Kind() const {
    switch (lua_type(L_, idx_)) {
      case LUA_TNIL:
      case LUA_TNONE:
        return ValueKind::Nil;
      case LUA_TBOOLEAN:
        return ValueKind::Boolean;
      case LUA_TNUMBER:
        return ValueKind::Number;
      case LUA_TSTRING:
        return ValueKind::String;
      case kTypeCdata:
        switch ((rt_ ? rt_ : Runtime::Of(L_))->CdataKind(L_, idx_)) {
          case Runtime::Cdata::Int64: return ValueKind::Int64;
          case Runtime::Cdata::UInt64: return ValueKind::UInt64;
          default: return ValueKind::Other;
        }
      default:
        return ValueKind::Other;
    }
  }

  bool Boolean() const { return lua_toboolean(L_, idx_) != 0; }
  // A number, or a string the interpreter reads as one; 0 for anything else.
  double Number() const { return static_cast<double>(lua_tonumber(L_, idx_)); }
  // The bytes of a string value; empty for every other kind (numbers are not turned into text).
  std::string_view String() const {
    if (lua_type(L_, idx_) != LUA_TSTRING) return {};
    size_t n = 0;
    const char* s = lua_tolstring(L_, idx_, &n);
    return {s, n};
  }
  // A 64-bit integer's value; call only when Kind() says it is one.
  int64_t Int64() const { return Read<int64_t>(); }
  uint64_t UInt64() const { return Read<uint64_t>(); }
  // A number as the interpreter prints it, from a copy of the value.
  std::string NumberText() const {
    lua_pushvalue(L_, idx_);
    size_t n = 0;
    const char* s = lua_tolstring(L_, -1, &n);
    std::string out = s ? std::string(s, n) : std::string();
    lua_pop(L_, 1);
    return out;
  }
  const char* TypeName() const { return luaL_typename(L_, idx_); }
  // The address of the value's object (table, function, user data, FFI value...); null for plain values.
  const void* Pointer() const { return lua_topointer(L_, idx_); }

 private:
  template <class I>
  I Read() const {
    I v;
    std::memcpy(&v, lua_topointer(L_, idx_), sizeof v);
    return v;
  }

  lua_State* L_;
  int idx_;
  Runtime* rt_;
};

}  // namespace script
