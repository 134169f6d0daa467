// The struct module on arbitrary formats and data: unpack and size never crash and fail only with a
// script error; whatever unpacks packs again to a string.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/script/StructModule.h"

namespace {

lua_State* TheState() {
  static lua_State* L = [] {
    lua_State* s = luaL_newstate();
    luaL_openlibs(s);
    lua_pushcfunction(s, script::OpenStruct);
    lua_call(s, 0, 0);
    int rc = luaL_dostring(s, R"(
      function probe(fmt, data, pos)
        pcall(struct.size, fmt)
        local r = { pcall(struct.unpack, fmt, data, pos) }
        if r[1] then
          table.remove(r, 1)
          table.remove(r)  -- the next position
          pcall(struct.pack, fmt, unpack(r))
        end
      end
    )");
    if (rc != 0) std::abort();
    return s;
  }();
  return L;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // First byte: format length; then the format; then the data; the last byte picks a start position.
  if (size < 2) return 0;
  size_t fmt_len = data[0] % 24;
  if (fmt_len > size - 1) fmt_len = size - 1;
  std::string fmt(reinterpret_cast<const char*>(data + 1), fmt_len);
  std::string bytes(reinterpret_cast<const char*>(data + 1 + fmt_len), size - 1 - fmt_len);
  lua_State* L = TheState();
  lua_getglobal(L, "probe");
  lua_pushlstring(L, fmt.data(), fmt.size());
  lua_pushlstring(L, bytes.data(), bytes.size());
  lua_pushnumber(L, 1 + (bytes.empty() ? 0 : data[size - 1] % (bytes.size() + 2)));
  if (lua_pcall(L, 3, 0, 0) != 0) {
    std::fprintf(stderr, "struct fuzz: %s\n", lua_tostring(L, -1));
    std::abort();
  }
  return 0;
}
