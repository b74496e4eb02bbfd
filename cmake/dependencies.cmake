# The libraries inside the driver, compiled from Debian's source packages; link the target `third_party` to use them.
#
# Debian's binaries will not do for firmware: they keep data in the red zone, which interrupts overwrite, and read a
# stack guard through %fs. The sandbox compiles the same sources, so that tests see the code that ships. uthash is a
# header only and comes from uthash-dev.
include_guard()
enable_language(C)

set(THIRD_PARTY_SOURCES "${USER_CACHE}/sources" CACHE PATH "Where Debian's source packages are unpacked")
execute_process(
  COMMAND "${PROJECT_SOURCE_DIR}/tools/fetch_sources.sh" "${THIRD_PARTY_SOURCES}" freetype libpng1.6 zlib xz-utils mbedtls
  COMMAND_ERROR_IS_FATAL ANY)

add_library(third_party INTERFACE)
target_include_directories(third_party SYSTEM INTERFACE "${CMAKE_CURRENT_LIST_DIR}/third_party")

# Builds the C files SOURCES below ROOT. INCLUDES and DEFINES reach the library's users; the PRIVATE_ ones do not.
function(add_third_party name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "ROOT" "SOURCES;INCLUDES;DEFINES;PRIVATE_INCLUDES;PRIVATE_DEFINES")
  foreach(list arg_SOURCES arg_INCLUDES arg_PRIVATE_INCLUDES)
    list(TRANSFORM ${list} PREPEND "${THIRD_PARTY_SOURCES}/${arg_ROOT}/")
  endforeach()
  list(TRANSFORM arg_SOURCES APPEND ".c")
  add_library(${name} STATIC EXCLUDE_FROM_ALL ${arg_SOURCES})
  target_include_directories(${name} SYSTEM PUBLIC ${arg_INCLUDES}
                             PRIVATE ${arg_PRIVATE_INCLUDES} "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/third_party")
  target_compile_definitions(${name} PUBLIC ${arg_DEFINES} PRIVATE ${arg_PRIVATE_DEFINES})
  # Warnings and undefined behaviour in these sources are not ours to mend.
  target_compile_options(${name} PRIVATE -O2 -g1 -w -fno-sanitize=undefined)
  set_target_properties(${name} PROPERTIES EXPORT_COMPILE_COMMANDS OFF)
  target_link_libraries(third_party INTERFACE ${name})
endfunction()

add_third_party(freetype ROOT freetype
  SOURCES src/base/ftbase src/base/ftbbox src/base/ftbitmap src/base/ftdebug src/base/ftglyph src/base/ftinit
          src/base/ftstroke src/base/ftsynth src/base/ftsystem src/autofit/autofit src/cff/cff src/psaux/psaux
          src/pshinter/pshinter src/psnames/psnames src/sfnt/sfnt src/smooth/smooth src/truetype/truetype
  INCLUDES include
  DEFINES "FT_CONFIG_OPTIONS_H=<freetype_options.h>" "FT_CONFIG_MODULES_H=<freetype_modules.h>"
  PRIVATE_DEFINES FT2_BUILD_LIBRARY)

add_third_party(zlib ROOT zlib
  SOURCES adler32 compress crc32 deflate inffast inflate inftrees trees uncompr zutil
  INCLUDES .)

# With the SSE2 forms of the row filters, which every x86-64 processor runs and which undo a filter exactly as the
# plain ones do.
add_third_party(png ROOT libpng1.6
  SOURCES png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio pngwrite
          pngwtran pngwutil intel/intel_init intel/filter_sse2_intrinsics
  INCLUDES .
  PRIVATE_DEFINES PNG_INTEL_SSE)
target_link_libraries(png PUBLIC zlib)

# libpng's stock configuration, less files, clocks and floating point.
file(STRINGS "${THIRD_PARTY_SOURCES}/libpng1.6/scripts/pnglibconf.h.prebuilt" png_options REGEX "^#")
list(FILTER png_options EXCLUDE REGEX "STDIO|CONSOLE_IO|CONVERT_tIME|FLOATING_")
list(JOIN png_options "\n" png_options)
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/third_party/pnglibconf.h" CONTENT "${png_options}\n")
target_include_directories(png SYSTEM PUBLIC "${PROJECT_BINARY_DIR}/third_party")

# Setup waits on these when it opens: the bytecode interpreter, inflating and undoing the row filters. They are built
# for speed; the rest keeps to -O2, to spare the flash chip.
set_source_files_properties(
  "${THIRD_PARTY_SOURCES}/freetype/src/truetype/truetype.c" "${THIRD_PARTY_SOURCES}/zlib/inflate.c"
  "${THIRD_PARTY_SOURCES}/zlib/inffast.c" "${THIRD_PARTY_SOURCES}/zlib/adler32.c"
  "${THIRD_PARTY_SOURCES}/libpng1.6/pngrutil.c"
  PROPERTIES COMPILE_OPTIONS -O3)

add_third_party(lzma ROOT xz-utils/src/liblzma
  SOURCES common/alone_decoder common/alone_encoder common/common common/filter_common common/filter_decoder
          common/filter_encoder check/crc32_fast check/crc32_table lz/lz_decoder lz/lz_encoder lz/lz_encoder_mf
          lzma/fastpos_table lzma/lzma_decoder lzma/lzma_encoder lzma/lzma_encoder_optimum_fast
          lzma/lzma_encoder_optimum_normal lzma/lzma_encoder_presets rangecoder/price_table
  INCLUDES api
  PRIVATE_INCLUDES ../common check common delta lz lzma rangecoder simple
  PRIVATE_DEFINES HAVE_DECODER_LZMA1 HAVE_ENCODER_LZMA1 HAVE_MF_BT4 HAVE_MF_HC4 HAVE_INTTYPES_H HAVE_LIMITS_H
                  HAVE_STDBOOL_H HAVE_STDINT_H HAVE_STRING_H NDEBUG)

add_third_party(mbedtls ROOT mbedtls/library
  SOURCES asn1parse bignum constant_time md md5 oid pk pk_wrap pkparse platform_util rsa rsa_internal sha1 sha256 sha512
          x509 x509_crt
  INCLUDES ../include
  DEFINES "MBEDTLS_CONFIG_FILE=<mbedtls_options.h>")
