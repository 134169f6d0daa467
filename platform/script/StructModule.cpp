/*
 * Packs script values into binary strings and reads them back, driven by a format string walked
 * one option at a time. Pack, Unpack and Size share the same loop: HeaderOption takes byte order
 * and alignment, then CountFor, FieldSize and Padding place the field at offset pos. The three
 * loops must stay in step, or a packed string no longer matches its computed size or unpacks to
 * the same values. Errors go out through luaL_error and its relatives, which do not return.
 */
#include "platform/script/StructModule.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>

// Written against the C API only: the functions raise script errors with luaL_error, so no C++ object
// with a destructor may live in their frames.
namespace script {

namespace {

// Also the length of PutInt's byte array and the width of the uint64_t that carries an integer, so
// it cannot be raised alone.
constexpr int kMaxIntSize = 8;

// The settings in force while a format is read. An option changes them for the fields after it,
// and each call starts again from native order and no alignment.
struct Header {
  bool little;
  int align;  // largest alignment; 1: none
};

bool NativeLittle() {
  const uint16_t one = 1;
  unsigned char b;
  std::memcpy(&b, &one, 1);
  return b == 1;
}

// Reads a decimal count after an option; `fallback` when there is none.
int ReadCount(const char** fmt, int fallback) {
  if (!std::isdigit(static_cast<unsigned char>(**fmt))) return fallback;
  int n = 0;
  while (std::isdigit(static_cast<unsigned char>(**fmt))) {
    // Stops before n can overflow: 100000000 still passes, and one more digit gives at most
    // 1000000009, which fits an int. The -1 then fails the range checks of '!' and 'i'.
    if (n > 100000000) return -1;
    n = n * 10 + (*(*fmt)++ - '0');
  }
  return n;
}

// The size of the field `opt` (with its count already read into `count`); 0 for variable sizes.
size_t FieldSize(lua_State* L, char opt, int count) {
  switch (opt) {
    case 'x': case 'b': case 'B': return 1;
    case 'h': case 'H': return 2;
    case 'l': case 'L': return 8;
    case 'i': case 'I':
      if (count < 1 || count > kMaxIntSize) luaL_error(L, "integer size %d out of limits [1,%d]", count, kMaxIntSize);
      return static_cast<size_t>(count);
    case 'f': return sizeof(float);
    case 'd': return sizeof(double);
    case 'c': return static_cast<size_t>(count);
    case 's': return 0;
    default: luaL_error(L, "invalid format option '%c'", opt);
  }
  return 0;
}

// Handles the header options; returns true when `opt` was one.
bool HeaderOption(lua_State* L, char opt, const char** fmt, Header* h) {
  switch (opt) {
    case ' ': return true;
    case '<': h->little = true; return true;
    case '>': h->little = false; return true;
    case '=': h->little = NativeLittle(); return true;
    case '!': {
      int a = ReadCount(fmt, 8);
      // A power of 2 shares no bit with the number below it: 8 & 7 is 0, while 6 & 5 is 4 and is
      // refused.
      if (a < 1 || a > 16 || (a & (a - 1)) != 0) luaL_error(L, "alignment %d is not a power of 2 up to 16", a);
      h->align = a;
      return true;
    }
    default: return false;
  }
}

// Zero bytes needed before a field at pos. With "!8", a 4-byte field at pos 5 aligns to 4 and gets
// (4 - 1) % 4 = 3 bytes, so it starts at 8. Fields of size 0 ("s", "c0") are not padded.
size_t Padding(size_t pos, size_t size, const Header& h) {
  size_t a = size < static_cast<size_t>(h.align) ? size : static_cast<size_t>(h.align);
  if (a <= 1) return 0;
  return (a - pos % a) % a;
}

int CountFor(char opt, const char** fmt) {
  switch (opt) {
    case 'i': case 'I': return ReadCount(fmt, 4);
    case 'c': return ReadCount(fmt, 1);
    default: return 0;
  }
}

// Keeps the low `size` bytes of v, which is where values too big for the field wrap: 300 (0x12C)
// packed as "B" leaves 0x2C, or 44.
void PutInt(luaL_Buffer* b, uint64_t v, size_t size, bool little) {
  char bytes[kMaxIntSize];
  for (size_t i = 0; i < size; ++i) {
    unsigned char byte = static_cast<unsigned char>(v >> (8 * i));
    bytes[little ? i : size - 1 - i] = static_cast<char>(byte);
  }
  luaL_addlstring(b, bytes, size);
}

// Starts at the most significant byte, which is the last one in little-endian data, and shifts the
// others in below it.
uint64_t GetInt(const char* p, size_t size, bool little) {
  uint64_t v = 0;
  for (size_t i = 0; i < size; ++i) {
    unsigned char byte = static_cast<unsigned char>(p[little ? size - 1 - i : i]);
    v = (v << 8) | byte;
  }
  return v;
}

void PutRaw(luaL_Buffer* b, const void* p, size_t size, bool little) {
  const char* c = static_cast<const char*>(p);
  if (little == NativeLittle()) {
    luaL_addlstring(b, c, size);
    return;
  }
  for (size_t i = size; i-- > 0;) luaL_addchar(b, c[i]);
}

void GetRaw(void* out, const char* p, size_t size, bool little) {
  char* o = static_cast<char*>(out);
  if (little == NativeLittle()) {
    std::memcpy(o, p, size);
    return;
  }
  for (size_t i = 0; i < size; ++i) o[i] = p[size - 1 - i];
}

// The bit pattern of a script number as an n-byte integer (out-of-range values wrap).
uint64_t ToBits(lua_Number d, bool is_signed) {
  // Fractions are cut toward zero, so -1.9 packs as -1. Values beyond 64 bits are clamped below,
  // because casting them to an integer would be undefined.
  d = std::trunc(d);
  if (std::isnan(d)) return 0;
  if (is_signed) {
    // As a double this literal rounds up to 2^63, so what passes the test fits an int64_t. The
    // unsigned limit rounds to 2^64 in the same way.
    if (d >= 9223372036854775807.0) return static_cast<uint64_t>(INT64_MAX);
    if (d <= -9223372036854775808.0) return static_cast<uint64_t>(INT64_MIN);
    return static_cast<uint64_t>(static_cast<int64_t>(d));
  }
  if (d >= 18446744073709551615.0) return UINT64_MAX;
  // Goes through int64_t because a negative double cannot be cast to an unsigned type; -1 becomes
  // all ones, so "B" stores 255.
  if (d < 0) return static_cast<uint64_t>(static_cast<int64_t>(d > -9223372036854775808.0 ? d : -9223372036854775808.0));
  return static_cast<uint64_t>(d);
}

int Pack(lua_State* L) {
  const char* fmt = luaL_checkstring(L, 1);
  Header h{NativeLittle(), 1};
  int arg = 2;
  size_t pos = 0;
  luaL_Buffer b;
  // An open luaL_Buffer may keep pieces on the stack, so the arguments are read by absolute index
  // and not relative to the top.
  luaL_buffinit(L, &b);
  while (*fmt) {
    char opt = *fmt++;
    if (HeaderOption(L, opt, &fmt, &h)) continue;
    int count = CountFor(opt, &fmt);
    size_t size = FieldSize(L, opt, count);
    for (size_t pad = Padding(pos, size, h); pad > 0; --pad, ++pos) luaL_addchar(&b, '\0');
    switch (opt) {
      case 'x':
        luaL_addchar(&b, '\0');
        break;
      case 'b': case 'B': case 'h': case 'H': case 'i': case 'I': case 'l': case 'L': {
        lua_Number n = luaL_checknumber(L, arg++);
        PutInt(&b, ToBits(n, std::islower(static_cast<unsigned char>(opt)) != 0), size, h.little);
        break;
      }
      case 'f': {
        float f = static_cast<float>(luaL_checknumber(L, arg++));
        PutRaw(&b, &f, sizeof f, h.little);
        break;
      }
      case 'd': {
        double d = luaL_checknumber(L, arg++);
        PutRaw(&b, &d, sizeof d, h.little);
        break;
      }
      case 'c': {
        size_t len;
        const char* s = luaL_checklstring(L, arg, &len);
        // For "c0" the size is known only here, after padding was worked out with 0; pos moves by
        // the real length below.
        if (size == 0) size = len;
        luaL_argcheck(L, len >= size, arg, "string too short");
        // Advanced after the check, so that a failure names the right argument.
        ++arg;
        luaL_addlstring(&b, s, size);
        break;
      }
      case 's': {
        size_t len;
        const char* s = luaL_checklstring(L, arg, &len);
        luaL_argcheck(L, std::strlen(s) == len, arg, "string contains zeros");
        ++arg;
        luaL_addlstring(&b, s, len);
        luaL_addchar(&b, '\0');
        size = len + 1;
        break;
      }
    }
    pos += size;
  }
  luaL_pushresult(&b);
  return 1;
}

int Unpack(lua_State* L) {
  const char* fmt = luaL_checkstring(L, 1);
  size_t len;
  const char* data = luaL_checklstring(L, 2, &len);
  lua_Number start = luaL_optnumber(L, 3, 1);
  // One past the end is allowed, so the position returned by a call that used up the string can be
  // passed back in.
  luaL_argcheck(L, start >= 1 && start <= static_cast<lua_Number>(len) + 1, 3, "initial position out of string");
  size_t pos = static_cast<size_t>(start) - 1;
  Header h{NativeLittle(), 1};
  int results = 0;
  lua_Number last = 0;  // the number unpacked last, for "c0"
  bool have_last = false;
  while (*fmt) {
    char opt = *fmt++;
    if (HeaderOption(L, opt, &fmt, &h)) continue;
    int count = CountFor(opt, &fmt);
    size_t size = FieldSize(L, opt, count);
    // pos counts from the start of the data, not from the initial position, so alignment is
    // relative to the whole string.
    pos += Padding(pos, size, h);
    if (opt == 'c' && size == 0) {
      if (!have_last || last < 0) luaL_error(L, "format 'c0' needs a previous size");
      size = static_cast<size_t>(last);
      lua_pop(L, 1);  // the size replaces its own result
      --results;
    }
    // pos is compared first, since len - pos would wrap around if pos were larger. For 's' the
    // search for the zero byte does the bounds check.
    if (opt != 's' && (pos > len || size > len - pos)) luaL_error(L, "data string too short");
    // One slot for this field's result and one for the final position.
    luaL_checkstack(L, 2, "too many results");
    // Any field clears it and an integer sets it again, so "c0" must come right after an integer;
    // only header options may stand between.
    have_last = false;
    switch (opt) {
      case 'x':
        break;
      case 'b': case 'B': case 'h': case 'H': case 'i': case 'I': case 'l': case 'L': {
        uint64_t v = GetInt(data + pos, size, h.little);
        lua_Number n;
        if (std::islower(static_cast<unsigned char>(opt))) {
          // For 0xFF read as "b", bit 7 is set, so the bits from 8 up are filled and the result is
          // -1. Eight-byte values are left out, as a shift by 64 is undefined.
          if (size < 8 && (v >> (8 * size - 1)) & 1) v |= ~uint64_t{0} << (8 * size);  // sign-extend
          n = static_cast<lua_Number>(static_cast<int64_t>(v));
        } else {
          n = static_cast<lua_Number>(v);
        }
        lua_pushnumber(L, n);
        ++results;
        last = n;
        have_last = true;
        break;
      }
      case 'f': {
        float f;
        GetRaw(&f, data + pos, sizeof f, h.little);
        lua_pushnumber(L, f);
        ++results;
        break;
      }
      case 'd': {
        double d;
        GetRaw(&d, data + pos, sizeof d, h.little);
        lua_pushnumber(L, d);
        ++results;
        break;
      }
      case 'c':
        lua_pushlstring(L, data + pos, size);
        ++results;
        break;
      case 's': {
        const void* end = pos < len ? std::memchr(data + pos, '\0', len - pos) : nullptr;
        if (!end) luaL_error(L, "unfinished string in data");
        size = static_cast<size_t>(static_cast<const char*>(end) - (data + pos)) + 1;
        lua_pushlstring(L, data + pos, size - 1);
        ++results;
        break;
      }
    }
    pos += size;
  }
  // Positions are 1-based in scripts. Unpacking the bytes 3, 'a', 'b', 'c' with "Bc0" reads 3,
  // swaps it for "abc", ends with pos 4 and returns "abc" and 5.
  lua_pushnumber(L, static_cast<lua_Number>(pos + 1));
  return results + 1;
}

// Pads exactly as Pack does: "!4bi" gives 1 + 3 + 4 = 8 bytes, while "bi" gives 5.
int Size(lua_State* L) {
  const char* fmt = luaL_checkstring(L, 1);
  Header h{NativeLittle(), 1};
  size_t pos = 0;
  while (*fmt) {
    char opt = *fmt++;
    if (HeaderOption(L, opt, &fmt, &h)) continue;
    int count = CountFor(opt, &fmt);
    size_t size = FieldSize(L, opt, count);
    if (opt == 's' || (opt == 'c' && size == 0)) luaL_argerror(L, 1, "options 'c0' and 's' have no fixed size");
    pos += Padding(pos, size, h) + size;
  }
  lua_pushnumber(L, static_cast<lua_Number>(pos));
  return 1;
}

const luaL_Reg kFunctions[] = {
    {"pack", Pack},
    {"unpack", Unpack},
    {"size", Size},
    {nullptr, nullptr},
};

}  // namespace

// Has the lua_CFunction signature, so State::Preload can take it; the table is its one result.
int OpenStruct(lua_State* L) {
  luaL_register(L, "struct", kFunctions);
  return 1;
}

}  // namespace script
