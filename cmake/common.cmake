# What every preset shares: the language, the warnings and the lists of sources.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(ROOT ${PROJECT_SOURCE_DIR})
set(GENERATED ${PROJECT_BINARY_DIR}/generated)
# Debian's interpreter, which sees Debian's python3-* packages.
set(PYTHON /usr/bin/python3)

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER env CCACHE_BASEDIR=${ROOT} CCACHE_NOHASHDIR=1 ${CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()

set(WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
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
