# What every preset shares: the language, the warnings and the lists of sources.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(ROOT ${PROJECT_SOURCE_DIR})
set(GENERATED ${PROJECT_BINARY_DIR}/generated)
# Debian's interpreter, which sees Debian's python3-* packages.
set(PYTHON /usr/bin/python3)

if(DEFINED ENV{XDG_CACHE_HOME})
  set(USER_CACHE "$ENV{XDG_CACHE_HOME}/setupfront")
else()
  set(USER_CACHE "$ENV{HOME}/.cache/setupfront")
endif()

unset(CCACHE CACHE)
find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER env CCACHE_BASEDIR=${ROOT} CCACHE_NOHASHDIR=1 CCACHE_PCH_EXTSUM=1
                                CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()

set(WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
# g++ 12's optimiser raises these wrongly inside the standard library, so they do not stop the build.
if(SETUPFRONT_BUILD MATCHES "firmware|bench")
  foreach(warning array-bounds free-nonheap-object maybe-uninitialized restrict stringop-overflow stringop-overread)
    list(APPEND WARNINGS -Wno-error=${warning})
  endforeach()
endif()
set(DRIVER_LANGUAGE -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-strict-aliasing)
include_directories(${ROOT}/src ${ROOT} ${GENERATED})

# The C++ sources below the given folders.
function(glob_sources result)
  list(TRANSFORM ARGN PREPEND ${ROOT}/)
  list(TRANSFORM ARGN APPEND /*.cpp)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARGN})
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# The driver, less what only firmware needs and what differs between the deliverables.
glob_sources(DRIVER_SOURCES src)
list(FILTER DRIVER_SOURCES EXCLUDE REGEX "/src/(platform/runtime|driver/setupfront(_g6)?)/")
glob_sources(SETUPFRONT_SOURCES src/driver/setupfront)
glob_sources(SETUPFRONT_G6_SOURCES src/driver/setupfront_g6)

# Parsing the standard library is most of the time that a source takes, so it is precompiled: once for each set of
# options, in the user's cache, where every checkout finds the same file and ccache can share their objects.
set(STANDARD_HEADERS algorithm array deque functional memory optional span string string_view variant vector)
# `result` is the option that uses it; OPTIONS are those that its users have beyond the directory's.
function(precompile_headers result)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;OPTIONS")
  set(${result} "" PARENT_SCOPE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  get_directory_property(options COMPILE_OPTIONS)
  list(FILTER options EXCLUDE REGEX "^-W|[<>]")
  list(APPEND options ${arg_OPTIONS})
  file(SHA1 ${CMAKE_CXX_COMPILER} compiler)
  string(SHA1 key "${compiler} ${GTest_VERSION} ${arg_HEADERS} ${options}")
  set(header ${USER_CACHE}/headers/${key}/precompiled.h)
  file(LOCK ${header}.lock GUARD FUNCTION)
  if(NOT EXISTS ${header}.gch.sum)
    list(TRANSFORM arg_HEADERS REPLACE ".+" "#include <\\0>\n")
    file(WRITE ${header} ${arg_HEADERS})
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -std=gnu++20 ${options} -x c++-header ${header}
                    COMMAND_ERROR_IS_FATAL ANY)
    file(WRITE ${header}.gch.sum ${key})
  endif()
  set(${result} "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${header} -fpch-preprocess -Winvalid-pch>" PARENT_SCOPE)
endfunction()
