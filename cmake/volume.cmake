# The firmware volume, from assets/volume.manifest.
set(VOLUME_MANIFEST ${ROOT}/assets/volume.manifest)

# Packs a manifest into `output`. CODE names the deliverable.
function(pack_volume output manifest)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "CODE" "")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
  set(path_of_section "^[^#]*(code|raw|include|tagged +[^ ]+) +([^ #]+).*")
  file(STRINGS ${manifest} paths REGEX ${path_of_section})
  list(TRANSFORM paths REPLACE ${path_of_section} "\\2")

  set(inputs ${arg_CODE})
  foreach(path IN LISTS paths)
    if(EXISTS ${ROOT}/assets/${path})
      list(APPEND inputs ${ROOT}/assets/${path})
    else()
      list(APPEND inputs ${GENERATED}/${path})
    endif()
  endforeach()
  list(TRANSFORM arg_CODE PREPEND --code=)

  add_custom_command(
    OUTPUT ${output}
    COMMAND ${PYTHON} ${ROOT}/tools/pack_volume.py ${manifest} ${output} --search ${ROOT}/assets --search ${GENERATED}
            ${arg_CODE}
    DEPENDS ${ROOT}/tools/pack_volume.py ${manifest} ${inputs}
    VERBATIM)
endfunction()

# The volume without the driver's code, for the sandbox.
set(RESOURCE_VOLUME ${GENERATED}/resources.fv)
pack_volume(${RESOURCE_VOLUME} ${VOLUME_MANIFEST})
add_custom_target(resource_volume DEPENDS ${RESOURCE_VOLUME})
