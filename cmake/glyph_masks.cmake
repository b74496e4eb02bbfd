# The glyph masks of the european font at the pages' text sizes (see src/kit/glyph_masks.h), made by a host program
# from the kit's glyph path and the same FreeType sources as the driver's, whatever the preset builds for.

# In pixels: the theme's text sizes and the others that the pages use most, among them all that the Advanced Mode page
# draws at 1024x768 (a test of setup's opening names each glyph of the font that is rasterised there all the same).
set(GLYPH_MASK_SIZES 12 13 14 16 18 20 24 32)

# The preset's own options, which may be those of firmware or of a sanitizer, give way to a plain host build.
get_target_property(freetype_sources freetype SOURCES)
get_target_property(freetype_includes freetype INCLUDE_DIRECTORIES)
get_target_property(freetype_definitions freetype COMPILE_DEFINITIONS)
add_library(host_freetype STATIC EXCLUDE_FROM_ALL ${freetype_sources})
target_include_directories(host_freetype SYSTEM PUBLIC ${freetype_includes})
target_compile_definitions(host_freetype PRIVATE ${freetype_definitions})
get_target_property(freetype_public freetype INTERFACE_COMPILE_DEFINITIONS)
target_compile_definitions(host_freetype INTERFACE ${freetype_public})
set_target_properties(host_freetype PROPERTIES COMPILE_OPTIONS "-O2;-w" EXPORT_COMPILE_COMMANDS OFF)

set(kit_sources glyph_cache glyph_masks typeface font_engine path mask stream geometry pixel_rows)
list(TRANSFORM kit_sources REPLACE "(.+)" "${ROOT}/src/kit/\\1.cpp")
add_executable(make_glyph_masks EXCLUDE_FROM_ALL ${ROOT}/tools/glyph_masks/make_glyph_masks.cpp ${kit_sources}
                                                 ${ROOT}/src/platform/pool.cpp)
target_link_libraries(make_glyph_masks PRIVATE host_freetype)
set_target_properties(make_glyph_masks PROPERTIES COMPILE_OPTIONS "-O2;${WARNINGS};${DRIVER_LANGUAGE}" LINK_OPTIONS ""
                                                  EXPORT_COMPILE_COMMANDS OFF)

add_custom_command(
  OUTPUT ${GENERATED}/fonts/european.masks
  COMMAND make_glyph_masks ${GENERATED}/fonts/european.ttf ${GENERATED}/fonts/european.masks ${GLYPH_MASK_SIZES}
  DEPENDS make_glyph_masks ${GENERATED}/fonts/european.ttf
  COMMENT "Making the glyph masks of the european font")
