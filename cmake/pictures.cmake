# The pictures (see assets/pictures/README.md): the image set, the list of picture files, and "pictures/<area>.h".
file(GLOB_RECURSE picture_drawings CONFIGURE_DEPENDS ${ROOT}/assets/pictures/*.svg)
file(GLOB picture_lists CONFIGURE_DEPENDS ${ROOT}/assets/pictures/*/pictures.txt)
list(TRANSFORM picture_lists REPLACE ".*/([^/]+)/pictures\\.txt" "${GENERATED}/pictures/\\1.h" OUTPUT_VARIABLE picture_headers)
add_custom_command(
  OUTPUT ${GENERATED}/pictures/gui.pack ${GENERATED}/pictures/files.manifest ${picture_headers}
  COMMAND ${PYTHON} -B ${ROOT}/tools/pack_pictures.py ${ROOT}/assets/pictures ${GENERATED}/pictures
  DEPENDS ${ROOT}/tools/pack_pictures.py ${picture_lists} ${picture_drawings}
  COMMENT "Rendering the pictures")
add_custom_target(pictures DEPENDS ${GENERATED}/pictures/gui.pack)
add_dependencies(generated_headers pictures)
