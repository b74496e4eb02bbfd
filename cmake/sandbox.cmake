#The driver and the board as Linux programs over tests / sandbox : the presets sandbox, fuzz and bench.
find_package(GTest REQUIRED)
enable_testing()

set(SANITIZERS -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all)
if(SETUPFRONT_BUILD STREQUAL "bench")
  set(SANITIZERS)
  add_compile_options(-O2 -g1)
#g++ 12's optimiser raises these wrongly inside the standard library.
  list(APPEND WARNINGS -Wno-array-bounds -Wno-maybe-uninitialized -Wno-restrict -Wno-stringop-overflow)
elseif(SETUPFRONT_BUILD STREQUAL "fuzz")
#Warnings are gcc's business: the fuzzers alone are built by clang.
  set(WARNINGS -w -Wno-c++11-narrowing)
  add_compile_options(-O1 -g1 -fsanitize=fuzzer-no-link -fsized-deallocation)
else()
  set(SANDBOX_DEBUG_LEVEL 1 CACHE STRING "2 gives a debugger the variables too")
  add_compile_options(-Og -g${SANDBOX_DEBUG_LEVEL})
endif()
add_compile_options(${SANITIZERS} -fno-omit-frame-pointer)
add_link_options(${SANITIZERS} -fuse-ld=lld)
include(cmake/dependencies.cmake)
add_compile_options(${WARNINGS} -fno-rtti -fno-strict-aliasing)
include_directories(${ROOT}/tests)
precompile_headers(DRIVER_HEADERS HEADERS ${STANDARD_HEADERS} OPTIONS ${DRIVER_LANGUAGE})
precompile_headers(TEST_HEADERS HEADERS ${STANDARD_HEADERS} gtest/gtest.h gmock/gmock.h OPTIONS -DGTEST_HAS_PTHREAD=1)

#driver_state.ld finds these objects by the end of their target's name.
function(add_firmware_objects name)
  add_library(${name}_objects OBJECT ${ROOT}/src/platform/firmware.h ${ARGN})
  set_target_properties(${name}_objects PROPERTIES LINKER_LANGUAGE CXX)
  target_compile_options(${name}_objects PRIVATE ${DRIVER_LANGUAGE} ${DRIVER_HEADERS})
  target_link_libraries(${name}_objects PUBLIC third_party)
  add_dependencies(${name}_objects generated_headers)
endfunction()

#Each layer is a library of its own, so that a test program can leave out the layers above the one it tests.
set(LAYERS platform kit engine post gui pages update driver)
foreach(layer ${LAYERS})
  set(sources ${DRIVER_SOURCES})
  list(FILTER sources INCLUDE REGEX "/src/${layer}/")
  add_firmware_objects(${layer} ${sources})
endforeach()
# What the engine's tests link beside the engine, of what lies above it: the board maker's settings, and the few helpers
# of those layers that the board itself uses. tests/engine/stand_in stands in for the rest.
add_firmware_objects(engine_extras ${ROOT}/src/driver/build_settings.cpp ${ROOT}/src/driver/setupfront/processor_watches.cpp
                     ${ROOT}/src/post/boot/load_option.cpp ${ROOT}/src/post/fv_file.cpp ${ROOT}/src/update/net/ppp_packet.cpp
                     ${ROOT}/src/update/net/pppoe_frame.cpp)
glob_sources(ENGINE_STAND_IN tests/engine/stand_in)
glob_sources(board_sources board)
list(FILTER board_sources EXCLUDE REGEX "/board/(emulator|programs)/")
add_firmware_objects(board ${board_sources})
add_firmware_objects(setupfront ${SETUPFRONT_SOURCES})
add_firmware_objects(setupfront_g6 ${SETUPFRONT_G6_SOURCES})

glob_sources(sandbox_sources tests/sandbox)
list(FILTER sandbox_sources EXCLUDE REGEX "(_test|_main|replay)\\.cpp$")
add_library(sandbox OBJECT ${sandbox_sources})
target_compile_definitions(sandbox PRIVATE SANDBOX_SCREENSHOTS="${PROJECT_BINARY_DIR}/screenshots"
                           SANDBOX_VOLUME="${RESOURCE_VOLUME}" SANDBOX_PACKAGE_LIST="${DRIVER_PACKAGE_LIST}")
target_compile_options(sandbox PRIVATE ${TEST_HEADERS} -DGTEST_HAS_PTHREAD=1)
target_link_libraries(sandbox PUBLIC third_party)
set(STATE_SCRIPT ${ROOT}/tests/sandbox/host/driver_state.ld)
target_link_options(sandbox INTERFACE -Wl,-T,${STATE_SCRIPT} -Wl,--wrap=__cxa_atexit -Wl,-z,norelro)
add_dependencies(sandbox generated_headers resource_volume)

#Fixtures and other helpers : whatever lies among the tests and is none.
glob_sources(support_sources tests)
list(FILTER support_sources EXCLUDE REGEX "/tests/(sandbox|emulator|engine/stand_in)/|_(test|fuzz|bench)\\.cpp$|/tests/bench/")
add_library(test_support STATIC ${ROOT}/tests/sandbox/replay.cpp ${support_sources})
target_link_libraries(test_support PUBLIC third_party GTest::gmock GTest::gtest)
target_compile_definitions(test_support PUBLIC SOURCE_ROOT="${ROOT}" GENERATED_DIR="${GENERATED}")
target_compile_options(test_support PUBLIC ${TEST_HEADERS})
add_dependencies(test_support generated_headers)

# `variant` is the deliverable whose own objects the program links, or "engine" for the engine and what lies below it.
function(add_sandbox_program name variant)
  add_executable(${name} ${ARGN})
  if(variant STREQUAL "engine")
    set(objects platform_objects kit_objects engine_objects engine_extras_objects)
    target_sources(${name} PRIVATE ${ENGINE_STAND_IN})
  else()
    list(TRANSFORM LAYERS APPEND _objects OUTPUT_VARIABLE objects)
    list(APPEND objects ${variant}_objects)
  endif()
  target_link_libraries(${name} PRIVATE ${objects} board_objects sandbox test_support)
  set_target_properties(${name} PROPERTIES LINK_DEPENDS ${STATE_SCRIPT})
endfunction()

function(add_test_program name variant)
  add_sandbox_program(${name} ${variant} ${ARGN})
  target_link_libraries(${name} PRIVATE test_main)
#A fault sweep starts the whole machine hundreds of times, which a busy host stretches far past the usual limit.
  if(name STREQUAL "faults_tests")
    set(hang_limit --timeout=600)
  endif()
  add_test(NAME ${name} COMMAND ${name} ${hang_limit})
endfunction()

file(GLOB fuzz_sources CONFIGURE_DEPENDS ${ROOT}/tests/fuzz/*_fuzz.cpp)

if(SETUPFRONT_BUILD STREQUAL "bench")
  glob_sources(bench_sources tests/bench)
  find_package(benchmark REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(pixman REQUIRED IMPORTED_TARGET pixman-1)
  add_sandbox_program(bench setupfront ${bench_sources})
  target_link_libraries(bench PRIVATE PkgConfig::pixman benchmark::benchmark)
elseif(SETUPFRONT_BUILD STREQUAL "fuzz")
  target_compile_options(sandbox PRIVATE -fno-sanitize=fuzzer-no-link)
  foreach(source ${fuzz_sources})
    cmake_path(GET source STEM name)
    add_sandbox_program(${name} setupfront ${source})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endforeach()
else()
  add_library(test_main OBJECT ${ROOT}/tests/sandbox/test_main.cpp)

  # One program for each top folder of tests/; those of tests/variant are built for both deliverables.
  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS RELATIVE ${ROOT}/tests ${ROOT}/tests/*_test.cpp)
  list(TRANSFORM test_sources REPLACE "/.*" "" OUTPUT_VARIABLE folders)
  list(REMOVE_DUPLICATES folders)
  foreach(folder ${folders})
    set(sources ${test_sources})
    list(FILTER sources INCLUDE REGEX "^${folder}/")
    list(TRANSFORM sources PREPEND ${ROOT}/tests/)
    if(folder STREQUAL "engine")
      add_test_program(${folder}_tests engine ${sources})
    else()
      add_test_program(${folder}_tests setupfront ${sources})
    endif()
    if(folder STREQUAL "post")
      # The flow's tests script what happens in setup; see tests/post/boot_fixture.h.
      target_link_options(post_tests PRIVATE -Wl,--wrap=_Z17RunGraphicalSetupv)
    elseif(folder STREQUAL "update")
      add_dependencies(update_tests signed_samples)
    elseif(folder STREQUAL "variant")
      add_test_program(variant_g6_tests setupfront_g6 ${sources})
      target_compile_definitions(variant_tests PRIVATE TESTING_G6=0)
      target_compile_definitions(variant_g6_tests PRIVATE TESTING_G6=1)
    endif()
  endforeach()

  # Each fuzz target, renamed so that all fit into one program, replays its corpus as a test.
  foreach(source ${fuzz_sources})
    cmake_path(GET source STEM name)
    string(REGEX REPLACE "_fuzz$" "" corpus ${name})
    file(CONFIGURE OUTPUT ${GENERATED}/${name}_replay.cpp CONTENT [[
#define LLVMFuzzerTestOneInput @name@
#include "@source@"
#include "sandbox/replay.h"
TEST(Corpus, @corpus@) { sandbox::ReplayCorpus(SOURCE_ROOT "/tests/fuzz/corpus/@corpus@", @name@); }
]] @ONLY)
    list(APPEND replay_sources ${GENERATED}/${name}_replay.cpp)
  endforeach()
  if(replay_sources)
    add_test_program(fuzz_tests setupfront ${replay_sources})
  endif()
endif()
