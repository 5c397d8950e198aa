# Shared compile settings and the test-registration helper.

function(vek_compile_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VEK_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(VEK_TSAN)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
endfunction()

# Test programs and their helpers carry line tables only: failure and sanitizer
# traces keep file and line, and the full debug info of gtest and json templates
# at -O2 cost about a third of each test program's compile. -g gives it back.
set(VEK_TEST_DEBUG_INFO "-g1" CACHE STRING "Debug-info option of the test programs and their helpers")
# In an optimised tree the test programs' own code (fixtures, gtest and json
# templates) is compiled at -O1: the libraries under test keep the tree's level,
# and -O2 on the tests' code cost a fifth of their compile and bought nothing.
set(VEK_TEST_OPTIMIZE "-O1" CACHE STRING "Optimisation option of the test programs in an optimised tree")
# The test programs link with gold when the toolchain has it: it takes about
# half the time of the default linker over their static libraries and debug info.
include(CheckLinkerFlag)
set(VEK_TEST_LINKER "gold" CACHE STRING "Linker of the test programs (-fuse-ld=...); empty for the compiler's default")
if(VEK_TEST_LINKER)
  check_linker_flag(CXX "-fuse-ld=${VEK_TEST_LINKER}" VEK_TEST_LINKER_WORKS)
endif()
# Test programs link the libraries under test whole, and four trees of them
# once filled a machine's disk: their debug sections are stored compressed (half
# of a program of the default tree), and outside the thread tree they are
# position-dependent, which drops the run-time relocations that were a third of
# a sanitizer program and of its link.
check_linker_flag(CXX "-Wl,--compress-debug-sections=zlib" VEK_LINKER_COMPRESSES_DEBUG)
function(vek_test_options target)
  vek_compile_options(${target})
  if(VEK_TEST_LINKER AND VEK_TEST_LINKER_WORKS)
    target_link_options(${target} PRIVATE -fuse-ld=${VEK_TEST_LINKER})
  endif()
  if(VEK_LINKER_COMPRESSES_DEBUG)
    target_link_options(${target} PRIVATE -Wl,--compress-debug-sections=zlib)
  endif()
  if(NOT VEK_TSAN)
    target_link_options(${target} PRIVATE -no-pie)
  endif()
  if(CMAKE_BUILD_TYPE MATCHES "Debug|RelWithDebInfo")
    target_compile_options(${target} PRIVATE ${VEK_TEST_DEBUG_INFO})
  endif()
  if(CMAKE_BUILD_TYPE MATCHES "Release|RelWithDebInfo|MinSizeRel")
    target_compile_options(${target} PRIVATE ${VEK_TEST_OPTIMIZE})
  endif()
  vek_test_pch(${target})
endfunction()

# The test programs and their helpers read GoogleTest, nlohmann-json and the
# same standard headers: those are parsed once a tree into one precompiled
# header that every test target reuses. Its owner is a library of one empty
# source compiled with the test programs' options, so nothing waits for a test
# program to build first. -Winvalid-pch says so if a target cannot use it.
option(VEK_TEST_PCH "Precompile the headers the test programs share" ON)
function(vek_test_pch target)
  if(NOT VEK_TEST_PCH OR target STREQUAL "vek_test_pch")
    return()
  endif()
  if(NOT TARGET vek_test_pch)
    set(source ${CMAKE_BINARY_DIR}/vek_test_pch.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The owner of the test programs' precompiled header.\n")
    add_library(vek_test_pch STATIC ${source})
    vek_test_options(vek_test_pch)
    # The libraries every test program links, for the same include folders and -pthread.
    target_link_libraries(vek_test_pch PRIVATE GTest::gtest GTest::gmock nlohmann_json::nlohmann_json PkgConfig::GLIB
      PkgConfig::HTTPLIB)
    target_precompile_headers(vek_test_pch PRIVATE
      <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>
      <algorithm> <atomic> <chrono> <cstdint> <cstdlib> <expected> <filesystem> <functional> <map>
      <memory> <mutex> <optional> <set> <string> <string_view> <thread> <vector>)
  endif()
  target_precompile_headers(${target} REUSE_FROM vek_test_pch)
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()

# A library's sources are compiled in batches (unity build): the headers each
# one reads (json, fmt, spdlog, the standard library) are parsed and their
# templates compiled once a batch instead of once a file. Generated sources stay
# out (vek_no_unity), as does a tree with VEK_UNITY_BATCH at 0 or 1.
set(VEK_UNITY_BATCH 8 CACHE STRING "Sources of a library compiled together; 0 or 1 compiles each on its own")
# Sources with a file-local helper whose name another source of the same library
# also uses (two list_json, two base64_decode, ...): in one batch they would be
# one translation unit and clash, so each is compiled on its own.
set(VEK_UNITY_ALONE
  desktop/core/src/outbox.cpp desktop/core/src/legacy_import.cpp desktop/core/src/till_pricing.cpp
  desktop/core/src/print/raster.cpp
  desktop/shell/src/commands/till_commands.cpp
  desktop/platform/src/minisign.cpp desktop/platform/src/updater.cpp desktop/platform/src/update_manifest.cpp
  desktop/platform/src/notifications.cpp)
list(TRANSFORM VEK_UNITY_ALONE PREPEND ${PROJECT_SOURCE_DIR}/)
function(vek_unity target)
  if(VEK_UNITY_BATCH GREATER 1)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VEK_UNITY_BATCH})
    get_target_property(sources ${target} SOURCES)
    set(alone "")
    foreach(src IN LISTS sources)
      if(NOT IS_ABSOLUTE ${src})
        set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
      endif()
      if(src IN_LIST VEK_UNITY_ALONE)
        list(APPEND alone ${src})
      endif()
    endforeach()
    if(alone)
      vek_no_unity(${alone})
    endif()
  endif()
endfunction()
function(vek_no_unity)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# The tests/*_test.cpp of a library are one test program (PROGRAM, by default
# the folder's name and "_tests"): each test still runs in a process of its
# own under CTest, and one link instead of one a file keeps a tree's build time
# and disk small. SOLO names modules (names without "_test.cpp") that stay
# programs of their own: one with its own main, one that checks its own name.
# ONLY keeps the programs of these modules and EXCEPT leaves them out, for a
# folder whose tests need different libraries; the VEK_TESTS setting keeps
# only those named in the whole tree. Extra libraries follow LIBS.
function(vek_add_tests dir)
  cmake_parse_arguments(ARG "" "PROGRAM" "LIBS;ONLY;EXCEPT;SOLO" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  foreach(only IN ITEMS "${ARG_ONLY}" "${VEK_TESTS}")
    if(only)
      list(JOIN only "|" only)
      list(FILTER test_sources INCLUDE REGEX "/(${only})_test\\.cpp$")
    endif()
  endforeach()
  if(ARG_EXCEPT)
    list(JOIN ARG_EXCEPT "|" except)
    list(FILTER test_sources EXCLUDE REGEX "/(${except})_test\\.cpp$")
  endif()
  # The folder's support/*.cpp helpers are compiled once into a library of their own.
  file(GLOB support_sources CONFIGURE_DEPENDS ${dir}/support/*.cpp)
  set(support_lib "")
  if(support_sources)
    list(GET ARG_LIBS 0 first_lib)
    set(support_lib ${first_lib}_test_helpers)
  endif()
  if(support_sources AND NOT TARGET ${support_lib})
    add_library(${support_lib} STATIC ${support_sources})
    vek_test_options(${support_lib})
    vek_unity(${support_lib})
    target_include_directories(${support_lib} PUBLIC ${dir} ${PROJECT_SOURCE_DIR}/tests/support)
    target_link_libraries(${support_lib} PUBLIC ${ARG_LIBS} vek_test_support GTest::gtest GTest::gmock)
  endif()
  set(program ${ARG_PROGRAM})
  if(NOT program)
    get_filename_component(folder ${dir} DIRECTORY)
    get_filename_component(folder ${folder} NAME)
    set(program ${folder}_tests)
  endif()
  set(shared_sources "")
  foreach(src IN LISTS test_sources)
    get_filename_component(name ${src} NAME_WE)
    string(REGEX REPLACE "_test$" "" module ${name})
    if(module IN_LIST ARG_SOLO)
      vek_test_program(${name} "${src}" "${support_lib};${ARG_LIBS}" ${dir})
    else()
      list(APPEND shared_sources ${src})
    endif()
  endforeach()
  if(shared_sources)
    vek_test_program(${program} "${shared_sources}" "${support_lib};${ARG_LIBS}" ${dir})
  endif()
endfunction()

function(vek_test_program name sources libs dir)
  add_executable(${name} ${sources})
  vek_test_options(${name})
  target_include_directories(${name} PRIVATE ${dir} ${PROJECT_SOURCE_DIR}/tests/support)
  target_link_libraries(${name} PRIVATE ${libs} vek_test_support GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30
    PROPERTIES ENVIRONMENT "VEK_SOURCE_DIR=${PROJECT_SOURCE_DIR};VEK_BUILD_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# A library of every src/*.cpp under the current folder, public headers in include/.
# SOURCES names the files instead (paths under the folder); EXCLUDE leaves files of the
# glob out, for a folder that builds two libraries. A library with no sources yet is
# an interface library, so dependants still link.
function(vek_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;EXCLUDE" ${ARGN})
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  endif()
  if(ARG_EXCLUDE)
    list(TRANSFORM ARG_EXCLUDE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE excluded)
    list(REMOVE_ITEM sources ${excluded})
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    vek_compile_options(${name})
    vek_unity(${name})
    target_include_directories(${name} PUBLIC include PRIVATE src)
    set(${name}_scope PUBLIC PARENT_SCOPE)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE include)
    set(${name}_scope INTERFACE PARENT_SCOPE)
  endif()
endfunction()
