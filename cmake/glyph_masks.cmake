# The glyph masks of the european font at the pages' text sizes (see src/kit/glyph_masks.h), made by a host program
# from the kit's glyph path and the same FreeType sources as the driver's, whatever the preset builds for.

# In pixels: the theme's text sizes and the others that the pages use most, among them all that the Advanced Mode page
# draws at 1024x768 (a test of setup's opening names each glyph of the font that is rasterised there all the same).
set(GLYPH_MASK_SIZES 12 13 14 16 18 20 24 32)

# host_<library>: the same sources as the library of that name, compiled as a plain host build, whatever options the
# preset gives its firmware or sanitizers.
function(add_host_copy library)
  add_library(host_${library} STATIC EXCLUDE_FROM_ALL)
  foreach(property SOURCES INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES
                   COMPILE_DEFINITIONS INTERFACE_COMPILE_DEFINITIONS)
    get_target_property(value ${library} ${property})
    if(value)
      set_property(TARGET host_${library} PROPERTY ${property} ${value})
    endif()
  endforeach()
  set_target_properties(host_${library} PROPERTIES COMPILE_OPTIONS "-O2;-w" EXPORT_COMPILE_COMMANDS OFF)
endfunction()
add_host_copy(freetype)
add_host_copy(zlib)

set(kit_sources glyph_cache glyph_masks typeface font_engine path mask stream geometry pixel_rows)
list(TRANSFORM kit_sources REPLACE "(.+)" "${ROOT}/src/kit/\\1.cpp")
add_executable(make_glyph_masks EXCLUDE_FROM_ALL ${ROOT}/tools/glyph_masks/make_glyph_masks.cpp ${kit_sources}
                                                 ${ROOT}/src/platform/pool.cpp)
target_link_libraries(make_glyph_masks PRIVATE host_freetype host_zlib)
# FreeType's options, which the driver's libraries share.
target_include_directories(make_glyph_masks SYSTEM PRIVATE ${ROOT}/cmake/third_party)
set_target_properties(make_glyph_masks PROPERTIES COMPILE_OPTIONS "-O2;${WARNINGS};${DRIVER_LANGUAGE}" LINK_OPTIONS ""
                                                  EXPORT_COMPILE_COMMANDS OFF)

add_custom_command(
  OUTPUT ${GENERATED}/fonts/european.masks
  COMMAND make_glyph_masks ${GENERATED}/fonts/european.ttf ${GENERATED}/fonts/european.masks ${GLYPH_MASK_SIZES}
  DEPENDS make_glyph_masks ${GENERATED}/fonts/european.ttf
  COMMENT "Making the glyph masks of the european font")
