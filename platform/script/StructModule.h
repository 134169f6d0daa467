// "struct": packs numbers and strings into binary strings and back.
//
//   struct.pack(fmt, v1, v2, ...)   -> string
//   struct.unpack(fmt, s [, pos])   -> v1, v2, ..., next position
//   struct.size(fmt)                -> bytes of a fixed-size format
//
// Format: "<" little endian, ">" big endian, "=" native (the default); "!n" aligns each field to the
// smaller of its size and n ("!" alone: 8); blanks are ignored. Fields: "x" a zero byte (skipped when
// unpacking); "b"/"B" 8-bit, "h"/"H" 16-bit, "i"/"I" 32-bit ("in"/"In": n bytes, 1 to 8), "l"/"L" 64-bit
// integers (upper case: unsigned); "f" float, "d" double; "s" a zero-terminated string; "cn" a string of
// exactly n bytes ("c" alone: 1; "c0": packs the whole string, unpacks as many bytes as the number
// unpacked just before). Integers travel as script numbers, so 64-bit values are exact up to 2^53.
#pragma once

#include "platform/script/Lua.h"

namespace script {

// Opens the module: sets the global "struct" and package.loaded["struct"]; leaves the table on the stack.
int OpenStruct(lua_State* L);

}  // namespace script
