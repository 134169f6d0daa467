# Warnings for every target of the tree: libraries, programs, tests, fuzz and replay helpers, benchmarks.
# ZV_WERROR (on in the trees that ./dev builds, see CMakePresets.json) makes them errors.
add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(ZV_WERROR)
  add_compile_options(-Werror)
endif()

if(ZV_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(ZV_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
# The fuzz build leaves UBSan to the gcc build (which replays every target): clang 14 with libFuzzer's
# coverage and UBSan together fails to compile coroutine code.
if(ZV_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address)
endif()

# The thread-sanitizer and fuzz builds build only these, not the whole tree.
add_custom_target(zv_tsan_tests)
add_custom_target(zv_fuzz_targets)

# zv_include_root(<target> <scope> <folder>...): an include directory in the build tree that holds only
# links to the named source folders, so that "folder/File.h" resolves for them and for nothing else. A
# target sees the headers of its own folder and of what it links, not the whole project.
function(zv_include_root target scope)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  foreach(folder ${ARGN})
    set(link ${root}/${folder})
    set(current "")
    if(IS_SYMLINK ${link})
      file(READ_SYMLINK ${link} current)
    endif()
    if(NOT current STREQUAL "${PROJECT_SOURCE_DIR}/${folder}")
      get_filename_component(parent ${link} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(REMOVE ${link})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# zv_library(<name> [DEPS ...]): one static library from every .cpp in the calling folder.
function(zv_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(zv_${name} STATIC ${srcs})
  add_library(zv::${name} ALIAS zv_${name})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  zv_include_root(zv_${name} PUBLIC ${folder})
  target_link_libraries(zv_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

include(GoogleTest)

# zv_test_dir([LIBS ...]): one GoogleTest executable from every .cpp in the calling test folder.
# Race tests (TSAN) are built only by the thread-sanitizer build, the others only by the others.
function(zv_test_dir)
  cmake_parse_arguments(ARG "" "NAME" "LIBS;SOURCES" ${ARGN})
  if(ZV_SANITIZE STREQUAL "thread" OR ZV_FUZZ)
    return()
  endif()
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT ARG_NAME)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "_" ARG_NAME "test_${rel}")
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} zv_testing GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ZV_SOURCE_DIR=${PROJECT_SOURCE_DIR};ZV_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# zv_tsan_test(<name> SOURCES ... LIBS ...): a race test, built only under ThreadSanitizer.
function(zv_tsan_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  if(NOT ZV_SANITIZE STREQUAL "thread")
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zv_testing GTest::gtest_main GTest::gmock)
  add_dependencies(zv_tsan_tests ${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS tsan
    ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1")
endfunction()

# zv_fuzz_target(<name> SOURCE <file> LIBS ...): the same source is a libFuzzer target in the clang fuzz
# build and, elsewhere, a ctest that replays a fixed number of deterministic random inputs. It links no
# test library but sees the header-only helpers of tests/support.
function(zv_fuzz_target name)
  cmake_parse_arguments(ARG "" "SOURCE;RUNS" "LIBS" ${ARGN})
  if(NOT ARG_RUNS)
    set(ARG_RUNS 20000)
  endif()
  if(ZV_FUZZ)
    add_executable(fuzz_${name} ${ARG_SOURCE})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address)
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
    zv_include_root(fuzz_${name} PRIVATE tests/support)
    add_dependencies(zv_fuzz_targets fuzz_${name})
    add_test(NAME fuzz_${name} COMMAND fuzz_${name} -max_total_time=20 -rss_limit_mb=2048 -print_final_stats=1)
    set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz)
  elseif(NOT ZV_SANITIZE STREQUAL "thread")
    add_executable(replay_${name} ${ARG_SOURCE} ${PROJECT_SOURCE_DIR}/tests/support/FuzzReplay.cpp)
    target_link_libraries(replay_${name} PRIVATE ${ARG_LIBS})
    zv_include_root(replay_${name} PRIVATE tests/support)
    add_test(NAME replay_${name} COMMAND replay_${name} ${ARG_RUNS})
  endif()
endfunction()

# zv_bench(<name> [LIBS ...]): a Google Benchmark executable from the calling folder's <name>.cpp.
function(zv_bench name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  zv_include_root(${name} PRIVATE bench)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()
