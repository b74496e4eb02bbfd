# Everything that the tools make from assets/ and the board's description. The same for every preset.
add_custom_target(generated_headers)
include(${ROOT}/cmake/pictures.cmake)
include(${ROOT}/cmake/fonts.cmake)

# The driver's strings: its HII package list, and "strings/<area>.h" with their ids.
set(STRING_OPTIONS --allow-untranslated)
set(STRING_TOOLS ${ROOT}/tools/build_error.py ${ROOT}/tools/hii_strings.py ${ROOT}/assets/strings/languages.txt)
set(DRIVER_PACKAGE_LIST ${GENERATED}/driver_strings.hii)
file(GLOB_RECURSE string_files CONFIGURE_DEPENDS ${ROOT}/assets/strings/*.po)
file(GLOB string_headers RELATIVE ${ROOT}/assets/strings/en-US ${ROOT}/assets/strings/en-US/*.po)
list(TRANSFORM string_headers REPLACE "(.*)\\.po" "${GENERATED}/strings/\\1.h")
add_custom_command(
  OUTPUT ${DRIVER_PACKAGE_LIST} ${string_headers}
  COMMAND ${PYTHON} -B ${ROOT}/tools/compile_strings.py ${ROOT}/assets/strings ${STRING_OPTIONS}
          --headers ${GENERATED}/strings --package-list ${DRIVER_PACKAGE_LIST}
  DEPENDS ${ROOT}/tools/compile_strings.py ${STRING_TOOLS} ${string_files}
  COMMENT "Compiling the driver's strings")
add_custom_target(driver_strings DEPENDS ${DRIVER_PACKAGE_LIST})
add_dependencies(generated_headers driver_strings)
