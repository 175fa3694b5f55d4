# Nearly every unit includes a handful of the standard library's largest headers (filesystem, functional, memory,
# algorithm and their kind: about 100,000 lines once preprocessed), and every test GoogleTest's too; parsing them
# cost more than compiling most units' own code. Each target precompiles them once (YEB_PCH, on by default).
set(YEB_PCH_HEADERS <algorithm> <array> <cmath> <cstdint> <cstring> <filesystem> <functional> <memory> <optional>
    <span> <string> <string_view> <unordered_map> <utility> <vector>)

# yeb_precompile(<target> [headers...]): the target's units start from the precompiled YEB_PCH_HEADERS and the
# headers given.
function(yeb_precompile target)
  if(YEB_PCH)
    target_precompile_headers(${target} PRIVATE ${YEB_PCH_HEADERS} ${ARGN})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # Without the headers' times inside, a precompiled header the compiler cache hands over stays valid.
      target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
  endif()
endfunction()

# yeb_library(<name> [DEPS <targets>...]): one static library from the .cpp files of the calling folder and
# of its subfolders; a subfolder with a CMakeLists.txt of its own is a library of its own and is left out.
# Headers are included by folder ("data/resources.h"), so the project root is the include root.
function(yeb_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE own_lists ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file ${own_lists})
    get_filename_component(own_dir ${list_file} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${own_dir}/")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  yeb_precompile(${name})
  set_property(GLOBAL APPEND PROPERTY YEB_LIBRARIES ${name})
endfunction()

# yeb_tests(<name> [LIBS <targets>...]): one GoogleTest program from the .cpp files of the calling folder and
# of its subfolders (a subfolder with a CMakeLists.txt of its own is a program of its own and is left out), each
# test registered with CTest and run headless. The folder's helpers (its sources not named *_test.cpp)
# are compiled once, into the object library <name>_helpers: a program elsewhere that builds its scenes with
# them links that library instead of compiling them again. With YEB_UNITY_TESTS the program's tests are
# compiled eight sources to a unit: a test source spends most of its compile time on the headers it shares with
# its neighbours (GoogleTest, the standard library, the fixtures), so a unit of eight parses them once where
# eight units parsed them eight times. A source's own names then meet its neighbours': a name at file scope
# (in an unnamed namespace too) is either shared through the folder's fixture header or named for its test.
function(yeb_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE own_lists ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file ${own_lists})
    get_filename_component(own_dir ${list_file} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${own_dir}/")
  endforeach()
  set(helpers ${sources})
  list(FILTER helpers EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER sources INCLUDE REGEX "_test\\.cpp$")
  if(NOT sources)
    return()
  endif()
  set(libs ${ARG_LIBS} yeb_test_support GTest::gtest GTest::gmock)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${libs} GTest::gtest_main)
  yeb_test_code(${name})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${YEB_UNITY_TESTS} UNITY_BUILD_BATCH_SIZE 8)
  if(helpers)
    add_library(${name}_helpers OBJECT ${helpers})
    target_link_libraries(${name}_helpers PUBLIC ${libs})
    yeb_test_code(${name}_helpers)
    target_link_libraries(${name} PRIVATE ${name}_helpers)
  endif()
  # The environment goes through a launcher: test discovery flattens a list given as the ENVIRONMENT property,
  # which would keep only its first variable. The first four are the headless environment the program sets for
  # itself (platform/headless_environment.cpp): a test that makes its own window finds it set as well.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1;LP_NUM_THREADS=0;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1;YEB_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endfunction()

# yeb_test_code(<target>): how test code is compiled. In the optimised build the tests' own code is optimised
# only lightly (-O1, about half the compile time of -O3): what they check, the libraries, keeps the full
# optimisation of the shipped program. In the sanitizer build it is not optimised at all: the sanitizers
# instrument it as fully, the libraries keep their -O1, and a test unit compiles in under half the time.
# No fuzz target runs test code, so it goes without the coverage instrumentation the sanitizer build gives the
# libraries.
# GCC at -O1 inlines a test program's own operator delete into GoogleTest and then takes it for a mismatch with
# operator new: the sanitizer build finds a real mismatch as it runs.
function(yeb_test_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O1> $<$<CONFIG:Sanitize>:-O0>
                         $<$<AND:$<CONFIG:Release>,$<CXX_COMPILER_ID:GNU>>:-Wno-mismatched-new-delete>)
  get_target_property(options ${target} COMPILE_OPTIONS)
  list(REMOVE_ITEM options -fsanitize=fuzzer-no-link)
  set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
  yeb_precompile(${target} <gtest/gtest.h>)
endfunction()

# yeb_benchmark(<name> <sources>... [LIBS <targets>...]): one Google Benchmark program.
function(yeb_benchmark name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
