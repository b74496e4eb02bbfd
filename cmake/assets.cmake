# Everything that the tools make from assets/ and the board's description. The same for every preset.
add_custom_target(generated_headers)
include(${ROOT}/cmake/pictures.cmake)
include(${ROOT}/cmake/fonts.cmake)

# The driver's strings: its HII package list, and "strings/<area>.h" with their ids.
set(STRING_TOOLS ${ROOT}/tools/build_error.py ${ROOT}/tools/hii_strings.py ${ROOT}/assets/strings/languages.txt)
set(DRIVER_PACKAGE_LIST ${GENERATED}/driver_strings.hii)
file(GLOB_RECURSE string_files CONFIGURE_DEPENDS ${ROOT}/assets/strings/*.po)
file(GLOB string_headers RELATIVE ${ROOT}/assets/strings/en-US ${ROOT}/assets/strings/en-US/*.po)
list(TRANSFORM string_headers REPLACE "(.*)\\.po" "${GENERATED}/strings/\\1.h")
add_custom_command(
  OUTPUT ${DRIVER_PACKAGE_LIST} ${string_headers}
  COMMAND ${PYTHON} -B ${ROOT}/tools/compile_strings.py ${ROOT}/assets/strings
          --headers ${GENERATED}/strings --package-list ${DRIVER_PACKAGE_LIST}
  DEPENDS ${ROOT}/tools/compile_strings.py ${ROOT}/tools/console_font.py ${STRING_TOOLS} ${string_files}
  COMMENT "Compiling the driver's strings")
add_custom_target(driver_strings DEPENDS ${DRIVER_PACKAGE_LIST})
add_dependencies(generated_headers driver_strings)

# The board's form descriptions: "forms/<name>.h", "forms/<name>_data.h" and the setup data (docs/forms.md).
file(GLOB descriptions CONFIGURE_DEPENDS ${ROOT}/board/forms/*.forms ${ROOT}/tests/emulator/programs/*.forms)
file(GLOB_RECURSE form_inputs CONFIGURE_DEPENDS ${ROOT}/board/forms/*.forms ${ROOT}/board/forms/*.po ${ROOT}/tools/forms/*.py)
foreach(description ${descriptions})
  cmake_path(GET description STEM name)
  set(languages ${ROOT}/assets/strings/languages.txt)
  if(description MATCHES "/tests/emulator/programs/")
    set(languages ${ROOT}/tests/emulator/programs/languages.txt)
  endif()
  set(outputs ${GENERATED}/forms/${name}.h ${GENERATED}/forms/${name}_data.h ${GENERATED}/forms/${name}.setup-data)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${PYTHON} -B ${ROOT}/tools/compile_forms.py ${description} --output ${GENERATED}/forms
            --languages ${languages} --translations ${ROOT}/board/forms/strings
    DEPENDS ${description} ${ROOT}/tools/compile_forms.py ${STRING_TOOLS} ${form_inputs}
    COMMENT "Compiling ${name}.forms")
  add_custom_target(${name}_forms DEPENDS ${outputs})
  add_dependencies(generated_headers ${name}_forms)
endforeach()
