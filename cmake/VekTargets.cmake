# Shared compile settings and the test-registration helper.

function(vek_compile_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VEK_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# Every tests/*_test.cpp of a library becomes its own executable, so one
# module's tests build and fail on their own. Extra libraries follow LIBS.
function(vek_add_tests dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  # The folder's support/*.cpp helpers are compiled once into a library of their own.
  file(GLOB support_sources CONFIGURE_DEPENDS ${dir}/support/*.cpp)
  set(support_lib "")
  if(support_sources)
    list(GET ARG_LIBS 0 first_lib)
    set(support_lib ${first_lib}_test_helpers)
    add_library(${support_lib} STATIC ${support_sources})
    vek_compile_options(${support_lib})
    target_include_directories(${support_lib} PUBLIC ${dir} ${PROJECT_SOURCE_DIR}/tests/support)
    target_link_libraries(${support_lib} PUBLIC ${ARG_LIBS} vek_test_support GTest::gtest GTest::gmock)
  endif()
  foreach(src IN LISTS test_sources)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    vek_compile_options(${name})
    target_include_directories(${name} PRIVATE ${dir} ${PROJECT_SOURCE_DIR}/tests/support)
    target_link_libraries(${name} PRIVATE ${support_lib} ${ARG_LIBS} vek_test_support GTest::gtest_main GTest::gmock)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30
      PROPERTIES ENVIRONMENT "VEK_SOURCE_DIR=${PROJECT_SOURCE_DIR};VEK_BUILD_DIR=${CMAKE_BINARY_DIR}")
  endforeach()
endfunction()

# A library of every src/*.cpp under the current folder, public headers in include/.
# A library with no sources yet is an interface library, so dependants still link.
function(vek_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    vek_compile_options(${name})
    target_include_directories(${name} PUBLIC include PRIVATE src)
    set(${name}_scope PUBLIC PARENT_SCOPE)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE include)
    set(${name}_scope INTERFACE PARENT_SCOPE)
  endif()
endfunction()
