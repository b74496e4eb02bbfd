# The deliverables, and what the emulator needs to run them. In the build folder:
#
#   SetupFront.efi, SetupFrontG6.efi and their .fv   the deliverables
#   virtual/                                         the same, linked against the simulated chips, and the board
#   programs/                                        one .efi for each source of board/programs and tests/emulator/programs

# Interrupts run on our stack (no red zone), nothing sets up %fs (no stack guard), and the pool aligns to 8 bytes.
add_compile_options(
  -O2 -g1 -fpie -fvisibility=hidden -mno-red-zone -fno-stack-protector -fcf-protection=none -U_FORTIFY_SOURCE -DNDEBUG
  -fno-asynchronous-unwind-tables -fno-math-errno -mstringop-strategy=libcall -ffunction-sections -fdata-sections
  "$<$<COMPILE_LANGUAGE:CXX>:${WARNINGS};${DRIVER_LANGUAGE};-faligned-new=8>")
include(${ROOT}/cmake/dependencies.cmake)

set(LINKER_SCRIPT ${ROOT}/src/platform/runtime/image.ld)
add_link_options(-nostdlib -static-pie -T ${LINKER_SCRIPT}
                 LINKER:--gc-sections,--build-id=none,--hash-style=gnu,-z,text,-z,norelro,-z,max-page-size=4096)

set(REAL_HARDWARE ${ROOT}/src/platform/runtime/real_hardware.cpp)
glob_sources(RUNTIME_SOURCES src/platform/runtime)
list(REMOVE_ITEM RUNTIME_SOURCES ${REAL_HARDWARE})
add_library(runtime OBJECT ${RUNTIME_SOURCES} src/platform/runtime/set_jump.S)
# Or the compiler would turn the loop in memset into a call of memset.
target_compile_options(runtime PRIVATE -fno-builtin -fno-tree-loop-distribute-patterns)

add_library(real_hardware OBJECT ${REAL_HARDWARE})
add_library(simulated_hardware OBJECT board/chips/hardware.cpp board/chips/chip_bus.cpp board/emulator/remote_chips.cpp)

# Room in the flash chip is scarce, so what neither draws nor parses forms is built for size: the power-on layer, the
# pages, the update and the driver, the engine's interfaces, services, health and board handlers, and the helpers of the
# power-on layer and the update that lie below them because the virtual board shares them.
set(COMPACT_LAYERS "/src/((post|pages|update|driver)/|engine/(interfaces|services|health|board)/|platform/(fv_file|pppoe_frame)\\.cpp|engine/support/load_option\\.cpp)")
set(compact_sources ${DRIVER_SOURCES})
list(FILTER compact_sources INCLUDE REGEX ${COMPACT_LAYERS})
list(FILTER DRIVER_SOURCES EXCLUDE REGEX ${COMPACT_LAYERS})
add_library(compact OBJECT ${compact_sources})
precompile_headers(COMPACT_HEADERS HEADERS ${STANDARD_HEADERS} OPTIONS ${DRIVER_LANGUAGE} -faligned-new=8 -Os)
target_compile_options(compact PRIVATE -Os ${COMPACT_HEADERS})
target_link_libraries(compact PRIVATE third_party)
add_dependencies(compact generated_headers)

add_library(driver STATIC ${DRIVER_SOURCES} $<TARGET_OBJECTS:compact>)
precompile_headers(DRIVER_HEADERS HEADERS ${STANDARD_HEADERS} OPTIONS ${DRIVER_LANGUAGE} -faligned-new=8)
target_compile_options(driver PUBLIC ${DRIVER_HEADERS})
target_link_libraries(driver PUBLIC third_party)
add_dependencies(driver generated_headers)

set(BOARD_MAIN ${ROOT}/board/emulator/main.cpp)
glob_sources(BOARD_SOURCES board)
list(FILTER BOARD_SOURCES EXCLUDE REGEX "/board/(programs/|emulator/(main|remote_chips)\\.cpp)")
add_library(board STATIC ${BOARD_SOURCES})
target_link_libraries(board PUBLIC driver)

# Links SOURCES and LIBRARIES with the runtime into <path>.efi, beside which <path>.elf keeps the symbols. SUBSYSTEM is
# `driver` or `application`; HII names a package list to carry. The target is the path with _ for /.
function(add_uefi_image path)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SUBSYSTEM;HII" "SOURCES;LIBRARIES")
  string(REPLACE "/" "_" target ${path})
  set(image ${PROJECT_BINARY_DIR}/${path})
  cmake_path(GET image PARENT_PATH folder)
  cmake_path(GET image FILENAME name)

  add_executable(${target}_elf EXCLUDE_FROM_ALL ${arg_SOURCES})
  target_link_libraries(${target}_elf PRIVATE runtime ${arg_LIBRARIES})
  set_target_properties(${target}_elf PROPERTIES OUTPUT_NAME ${name}.elf RUNTIME_OUTPUT_DIRECTORY ${folder}
                                                 LINK_DEPENDS ${LINKER_SCRIPT} LINKER_LANGUAGE CXX)

  list(TRANSFORM arg_HII PREPEND --hii= OUTPUT_VARIABLE hii_option)
  add_custom_command(
    OUTPUT ${image}.efi
    COMMAND ${PYTHON} ${ROOT}/tools/elf_to_pe.py ${image}.elf ${image}.efi --subsystem ${arg_SUBSYSTEM} ${hii_option}
    DEPENDS ${ROOT}/tools/elf_to_pe.py ${target}_elf ${arg_HII}
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${image}.efi)
endfunction()

# One deliverable and its volume, and both again for the virtual board, from the same library.
function(add_deliverable name)
  set(paths ${name} virtual/${name})
  set(answers real_hardware simulated_hardware)
  foreach(path hardware IN ZIP_LISTS paths answers)
    add_uefi_image(${path} SUBSYSTEM driver HII ${DRIVER_PACKAGE_LIST} SOURCES ${ARGN} $<TARGET_OBJECTS:${hardware}>
                   LIBRARIES driver)
    set(image ${PROJECT_BINARY_DIR}/${path})
    pack_volume(${image}.fv ${VOLUME_MANIFEST} CODE ${image}.efi)
    add_custom_target(${name}_${hardware}_volume ALL DEPENDS ${image}.fv)
  endforeach()
endfunction()

add_deliverable(SetupFront ${SETUPFRONT_SOURCES})
add_deliverable(SetupFrontG6 ${SETUPFRONT_G6_SOURCES})
add_uefi_image(virtual/board SUBSYSTEM application SOURCES ${BOARD_MAIN} LIBRARIES board)

# A program is one source that defines ModuleEntryPoint. It is a driver if its name ends in _driver.
glob_sources(PROGRAMS board/programs tests/emulator/programs)
foreach(source IN LISTS PROGRAMS)
  cmake_path(GET source STEM name)
  set(subsystem application)
  if(name MATCHES "_driver$")
    set(subsystem driver)
  endif()
  if(name MATCHES "^(gui_scene|stock_forms|peer_forms|edit_stock_varstore)$")
    # These reach the hook table, and through that the whole driver.
    list(APPEND source ${SETUPFRONT_SOURCES} $<TARGET_OBJECTS:simulated_hardware>)
  elseif(name STREQUAL "use_network")
    list(APPEND source $<TARGET_OBJECTS:simulated_hardware>)
  endif()
  add_uefi_image(programs/${name} SUBSYSTEM ${subsystem} SOURCES ${source} LIBRARIES board)
endforeach()

# The update that ./run offers on its USB stick and on its server.
block()
  set(inputs ${PROJECT_BINARY_DIR}/programs/update_driver.efi ${PROJECT_BINARY_DIR}/virtual/SetupFront.fv ${SAMPLE_KEY}
             ${SAMPLE_CERTIFICATE})
  set(output ${PROJECT_BINARY_DIR}/sample_update.cap)
  add_custom_command(OUTPUT ${output} COMMAND ${PYTHON} -B ${ROOT}/tools/pack_update.py ${inputs} ${output}
                     DEPENDS ${ROOT}/tools/pack_update.py ${inputs} VERBATIM)
  add_custom_target(sample_update ALL DEPENDS ${output})
  add_dependencies(sample_update programs_update_driver SetupFront_simulated_hardware_volume)
endblock()
