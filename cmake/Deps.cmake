# Every dependency is a Debian package; ./dev installs them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(LUAJIT REQUIRED luajit)
# The interpreter is linked statically, as a shipped library carries it: calls into its C API are then
# direct calls, which is most of what a script -> host call costs.
find_library(ZV_LUAJIT_STATIC NAMES libluajit-5.1.a REQUIRED)

# Debian's static 5.1 builds of lpeg, socket and mime, linked against LuaJIT.
foreach(lib lpeg socket mime)
  find_library(ZV_LUA_${lib} NAMES liblua5.1-${lib}.a REQUIRED)
endforeach()

# DES and Base64 for the text codec; zip reading and writing.
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# Vectors, rotations, matrices, noise and splines under the engine's maths types and the tween layer.
find_package(glm REQUIRED)
# JSON for the settings file and the asset catalog's records.
find_package(nlohmann_json 3 REQUIRED)

# HTTP for downloads and remote catalog content.
if(NOT TARGET PkgConfig::CURL)
  pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
endif()

add_library(zv_lua INTERFACE)
target_include_directories(zv_lua INTERFACE ${LUAJIT_INCLUDE_DIRS})
target_link_libraries(zv_lua INTERFACE ${ZV_LUAJIT_STATIC} ${CMAKE_DL_LIBS} m)

add_library(zv_lua_modules INTERFACE)
target_link_libraries(zv_lua_modules INTERFACE ${ZV_LUA_lpeg} ${ZV_LUA_socket} ${ZV_LUA_mime} zv_lua)

# Standalone asio, header-only. Every user links zv_asio so that all translation units see one
# configuration: asio picks its allocator by whether a standard header came first, and two choices in one
# program free memory with the wrong function.
add_library(zv_asio INTERFACE)
target_compile_definitions(zv_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED ASIO_DISABLE_STD_ALIGNED_ALLOC)
target_link_libraries(zv_asio INTERFACE Threads::Threads)
# asio orders its handler memory with std::atomic_thread_fence, which ThreadSanitizer does not model;
# gcc says so in every unit that posts a handler. The fences are asio's, so only its users hear less.
if(ZV_SANITIZE STREQUAL "thread" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(zv_asio INTERFACE -Wno-tsan)
endif()

find_package(GTest REQUIRED)
if(ZV_BENCH)
  find_package(benchmark REQUIRED)
endif()
