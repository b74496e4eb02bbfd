# The fonts (see assets/fonts/README.md).
set(FONT_TOOL ${ROOT}/tools/make_fonts.py)

add_custom_command(
  OUTPUT ${GENERATED}/fonts/builtin_font.inc
  COMMAND ${PYTHON} -B ${FONT_TOOL} --builtin ${GENERATED}/fonts/builtin_font.inc
  DEPENDS ${FONT_TOOL}
  COMMENT "Making the built-in font")
add_custom_target(builtin_font DEPENDS ${GENERATED}/fonts/builtin_font.inc)
add_dependencies(generated_headers builtin_font)

file(GLOB_RECURSE font_texts CONFIGURE_DEPENDS ${ROOT}/assets/*.po ${ROOT}/board/*.po)
list(APPEND font_texts ${ROOT}/assets/strings/languages.txt)
add_custom_command(
  OUTPUT ${GENERATED}/fonts/european.ttf ${GENERATED}/fonts/han.ttf ${GENERATED}/fonts/hangul.ttf
  COMMAND ${PYTHON} -B ${FONT_TOOL} --files ${GENERATED}/fonts ${font_texts}
  DEPENDS ${FONT_TOOL} ${font_texts}
  COMMENT "Making the font files")
