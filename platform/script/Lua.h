// The interpreter's C API (LuaJIT, Lua 5.1 compatible).
#pragma once

#include <lua.hpp>

namespace script {
// LuaJIT's type tag of FFI values (64-bit integers among them); the 5.1 headers do not name it.
inline constexpr int kTypeCdata = 10;
}  // namespace script
