# Every dependency is a Debian package; ./dev installs them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)

# Debian's static 5.1 builds of lpeg, socket and mime, linked against LuaJIT.
foreach(lib lpeg socket mime)
  find_library(ZV_LUA_${lib} NAMES liblua5.1-${lib}.a REQUIRED)
endforeach()

add_library(zv_lua INTERFACE)
target_link_libraries(zv_lua INTERFACE PkgConfig::LUAJIT)

add_library(zv_lua_modules INTERFACE)
target_link_libraries(zv_lua_modules INTERFACE ${ZV_LUA_lpeg} ${ZV_LUA_socket} ${ZV_LUA_mime} zv_lua)

find_package(GTest REQUIRED)
if(ZV_BENCH)
  find_package(benchmark REQUIRED)
endif()
